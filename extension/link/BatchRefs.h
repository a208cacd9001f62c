#pragma once
// The timeline editor's own ids for the objects an edit batch creates ("ref"), each mapped to the
// REAPER GUID the object got, so that later operations of the same batch can name it. Lives for one
// batch. An operation without a ref records nothing: an empty text never names an object.

#include <juce_core/juce_core.h>

#include <map>
#include <string>

namespace tvrn::link
{
class BatchRefs
{
public:
    // The GUID recorded under the text, else the text itself.
    std::string resolve(const std::string& text) const;
    // Replaces an earlier entry of the same ref; nothing for an empty ref.
    void record(const std::string& ref, const std::string& guid);
    // A copy in which every text, at any depth of objects and lists, that is a recorded ref is its
    // GUID; keys are kept as they are.
    juce::var resolveInside(const juce::var& value) const;
    // [{"editor": ref, "reaper": GUID}, ...] in ascending byte order of the refs.
    juce::var created() const;

private:
    // std::string compares its bytes as unsigned characters: the byte order the reply lists.
    std::map<std::string, std::string> guids;
};
} // namespace tvrn::link
