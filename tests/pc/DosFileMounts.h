#pragma once
// A small memory disk mounted on a folder of its own, for saves onto a full or a
// read-only disk. Mounting needs the right to mount; a test that cannot get it skips.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace orbelune::test {

class ScratchDisk {
  public:
    ScratchDisk(const std::filesystem::path& where, std::size_t bytes) : where_(where) {
        std::filesystem::create_directories(where_);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Takes every free byte of the disk with a filler file.
    void Fill() const {
        std::ofstream filler(where_ / "FILLER", std::ios::binary);
        const std::string block(4096, 'F');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        filler.clear();
        for (int i = 0; i < 4096 && filler.put('F'); ++i) {
        }
    }

    bool MakeReadOnly() const {
        return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::filesystem::path where_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace orbelune::test
