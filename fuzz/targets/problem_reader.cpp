// The problem definition reader on any text, and the engine built from what it
// accepts: a file it takes gives a problem whose components and fluids can be
// built (no equation number, count or constant that converts out of range).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "qv/problem_file/problem_definition.h"
#include "qv/proplib/problem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    qv::pdf::ProblemDefinition definition;
    std::string error;
    if (qv::pdf::ReadProblemDefinition(in, "fuzz.vxpdf", definition, error) != qv::pdf::ReadResult::Ok) return 0;
    const qv::proplib::Problem problem(definition);
    (void)problem.FluidOf(0);
    return 0;
}
