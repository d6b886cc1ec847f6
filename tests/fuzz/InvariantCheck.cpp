#include "InvariantCheck.h"

#include "videotex/Invariants.h"

namespace orbelune::fuzz {

std::string InvariantViolation() {
    return test::InvariantViolation();
}

}  // namespace orbelune::fuzz
