#include "link/BatchRefs.h"

#include <utility>

namespace tvrn::link
{
std::string BatchRefs::resolve(const std::string& text) const
{
    const auto found = guids.find(text);
    return found == guids.end() ? text : found->second;
}

void BatchRefs::record(const std::string& ref, const std::string& guid)
{
    if (!ref.empty())
        guids[ref] = guid;
}

juce::var BatchRefs::resolveInside(const juce::var& value) const
{
    if (value.isString())
    {
        const auto found = guids.find(value.toString().toStdString());
        return found == guids.end() ? value : juce::var(juce::String(found->second));
    }
    if (const auto* list = value.getArray())
    {
        juce::Array<juce::var> copy;
        for (const auto& element : *list)
            copy.add(resolveInside(element));
        return copy;
    }
    if (auto* object = value.getDynamicObject())
    {
        juce::DynamicObject::Ptr copy(new juce::DynamicObject());
        for (const auto& property : object->getProperties())
            copy->setProperty(property.name, resolveInside(property.value));
        return juce::var(copy.get());
    }
    return value;
}

juce::var BatchRefs::created() const
{
    juce::Array<juce::var> entries;
    for (const auto& [ref, guid] : guids)
    {
        juce::DynamicObject::Ptr entry(new juce::DynamicObject());
        entry->setProperty("editor", juce::String(ref));
        entry->setProperty("reaper", juce::String(guid));
        entries.add(juce::var(entry.get()));
    }
    return entries;
}
} // namespace tvrn::link
