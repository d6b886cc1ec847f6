// The status messages: their texts, and that showing one leaves the page model alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output/Messages.h"
#include "page/PageModel.h"

namespace orbelune {
namespace {

struct TextCase {
    int code;
    const char* text;  // code page 437
};

const TextCase kTexts[] = {
    {2, "Fichier non trouv\x82"},
    {3, "Chemin d'acc\x82s introuvable"},
    {17, "Ne peut renommer de disque \x85 disque"},
    {101,
     "Erreur en \x82"
     "criture"},
    {150, "Disque prot\x82g\x82 en ecriture"},
    {152, "Unite de disque non pr\x88te"},
    {160,
     "Erreur d'\x82"
     "criture sur p\x82riph\x82rique"},
    {163, "Tapez [ESC] pour le menu ..."},
    {164, "Veuillez taper [RETURN] svp ..."},
    {165, "D\x82j\x85 en mode fichier ..."},
    {166, "Mode fichier inactif !"},
    {167, "Mode fichier interrompu ..."},
};

TEST(Messages, TextsAreTheFrenchOnesInCodePage437) {
    for (const TextCase& c : kTexts)
        EXPECT_EQ(c.text, MessageText(static_cast<std::uint8_t>(c.code))) << "code " << c.code;
}

TEST(Messages, CodesOutsideTheTableHaveNoText) {
    for (const int code : {0, 1, 7, 9, 13, 14, 19, 99, 107, 149, 168, 200, 255})
        EXPECT_EQ("", MessageText(static_cast<std::uint8_t>(code))) << "code " << code;
}

TEST(Messages, DriveErrorsShareOneText) {
    EXPECT_EQ(MessageText(15), MessageText(151));
    EXPECT_FALSE(MessageText(15).empty());
}

TEST(Messages, EveryTextFitsTheStatusRow) {
    int texts = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string text = MessageText(static_cast<std::uint8_t>(code));
        if (!text.empty()) ++texts;
        EXPECT_LE(text.size(), 39u) << "code " << code;
    }
    EXPECT_EQ(38, texts);
}

TEST(Messages, ShowingOneLeavesThePageModel) {
    for (int c = 0; c < PageColumns; ++c) PageGrid[c][0] = PageCell{'x', 0, 3, 4, 0, 0, 0, 4, 0, 0};
    const PageGridType before = PageGrid;
    StatusMessage(Message::PressReturn);
    StatusMessage(200);
    EXPECT_EQ(0, std::memcmp(&before, &PageGrid, sizeof PageGrid));
}

}  // namespace
}  // namespace orbelune
