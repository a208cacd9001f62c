#pragma once
// The simulator's own project file (JSON, described in ProjectFile.md): the project tabs, the global
// extension state and the integer preferences, loaded into and saved from a simulator.

#include <optional>
#include <string>
#include <string_view>

namespace tvrn::sim
{
class SimReaper;
struct ProjectDocument;

class ProjectFile
{
public:
    explicit ProjectFile(SimReaper& simulator) : sim(simulator) {}

    // Replaces every tab and the global extension state with the file's and sets the preferences it
    // names. A file that is wrong anywhere changes nothing; error then says what and where.
    bool load(std::string_view text, std::string& error);
    // The simulator as file text, or nothing (and error) when it holds text JSON cannot carry.
    std::optional<std::string> save(std::string& error) const;

private:
    ProjectDocument capture() const;
    void apply(ProjectDocument document);

    SimReaper& sim;
};
} // namespace tvrn::sim
