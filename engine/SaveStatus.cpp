/*
 * Maps each save problem to a lower-case phrase with no final stop, so it fits inside a longer
 * sentence.
 */
#include "engine/SaveStatus.hpp"

namespace civic::engine {

std::string_view Describe(SaveProblem problem)
{
    switch (problem) {
    case SaveProblem::None: return "nothing is wrong";
    case SaveProblem::DiskFull: return "the disk is full";
    case SaveProblem::ReadOnly: return "the save folder is read-only";
    case SaveProblem::NoAccess: return "the save file cannot be opened (no permission)";
    case SaveProblem::InUse: return "another program is using the save file";
    case SaveProblem::IoError: return "the disk reported an error";
    }
    // Reached only by a value that matches no enumerator.
    return "the disk reported an error";
}

} // namespace civic::engine
