#include "model/FastRecordReader.h"

#include "shared/JsonParse.h"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace tvrn
{
namespace
{
using simdjson::dom::element;
using simdjson::dom::element_type;

// Copied out of simdjson's result: a range-for over the result's own value would outlive it.
simdjson::dom::object objectOf(element value)
{
    const simdjson::dom::object object = value.get_object().value_unsafe();
    return object;
}

simdjson::dom::array arrayOf(element value)
{
    const simdjson::dom::array array = value.get_array().value_unsafe();
    return array;
}

bool isNumber(element_type type)
{
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

bool inNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One record's values in document order, as the legacy decoders read them from JUCE's values: the
// last of a repeated name wins, as with JUCE's parser. Every value is passed whole, so the walk
// stays in step with the places simdjson's first stage marked (each structural character and the
// start of each string and other value), and JUCE's refusals are seen wherever they stand: a
// number's token is read where its place stands, as JUCE's parser reads it.
class Walk
{
public:
    // Names as their bytes and sizes apart: a name kept whole was read back from the two halves just
    // stored, which the processor cannot forward.
    struct Names
    {
        std::vector<const char*> bytes;
        std::vector<std::size_t> sizes;

        std::size_t size() const { return sizes.size(); }
        void clear() { resize(0); }
        void resize(std::size_t kept)
        {
            bytes.resize(kept);
            sizes.resize(kept);
        }
        void push_back(std::string_view name)
        {
            bytes.push_back(name.data());
            sizes.push_back(name.size());
        }
        bool holds(std::size_t first, std::string_view name) const
        {
            for (std::size_t index = first; index < sizes.size(); ++index)
                if (sizes[index] == name.size() && std::memcmp(bytes[index], name.data(), name.size()) == 0)
                    return true;
            return false;
        }
    };

    // A character 0 in a name or string can only come from the escape \u0000, so without one in
    // json no name or string is searched for it. seenNames is emptied and kept as the names of the
    // objects being read, outermost first.
    Walk(std::string_view json, const simdjson::dom::parser& parser, bool unicodeEscapes, Names& seenNames)
        : document(json), places(parser.implementation->structural_indexes.get()),
          count(parser.implementation->n_structural_indexes),
          zeroPossible(unicodeEscapes && json.find("\\u0000") != std::string_view::npos), seen(seenNames)
    {
        seen.clear();
    }

    bool failed = false;
    // More fields than a record has are left to JUCE.
    static constexpr std::size_t maximumFields = 64;

    // Calls field(name, value) for each field of an object; each call must pass its value whole.
    // A repeated name is left to JUCE: its values keeps the first of two equal values (0.0, then
    // -0.0, keeps 0.0) and takes the later one otherwise.
    template <typename Field> void fields(element object, Field field)
    {
        const std::size_t first = seen.size();
        // A bit per name length and last character: names are compared only where it is set.
        std::uint64_t marks = 0;
        // Past the brace; each field is its name, the colon, its value and a comma or the brace.
        ++at;
        bool empty = true;
        // The iterator's own key and value: a key and value pair made for each field was read back
        // whole from the two halves just stored, which the processor cannot forward.
        const simdjson::dom::object fieldsOf = objectOf(object);
        const auto end = fieldsOf.end();
        for (auto entry = fieldsOf.begin(); entry != end; ++entry)
        {
            empty = false;
            const std::string_view name = entry.key();
            const std::uint64_t mark =
                name.empty()
                    ? 0
                    : std::uint64_t{1} << ((name.size() + static_cast<unsigned char>(name.back())) & 63);
            if (name.empty() || (zeroPossible && name.find('\0') != std::string_view::npos) ||
                seen.size() - first == maximumFields || ((marks & mark) != 0 && seen.holds(first, name)))
                failed = true;
            else
                seen.push_back(name);
            marks |= mark;
            at += 2;
            field(name, entry.value());
            ++at;
        }
        if (empty)
            ++at;
        seen.resize(first);
    }

    // Calls item(value) for each value of an array; each call must pass its value whole.
    template <typename Item> void items(element array, Item item)
    {
        ++at;
        bool empty = true;
        for (const auto entry : arrayOf(array))
        {
            empty = false;
            item(entry);
            ++at;
        }
        if (empty)
            ++at;
    }

    void pass(element value)
    {
        switch (value.type())
        {
        case element_type::OBJECT:
            fields(value, [this](std::string_view, element inner) { pass(inner); });
            return;
        case element_type::ARRAY:
            items(value, [this](element inner) { pass(inner); });
            return;
        case element_type::STRING:
            string(value);
            return;
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            numberValue(value);
            return;
        case element_type::BOOL:
        case element_type::NULL_VALUE:
            ++at;
            return;
        }
    }

    std::string_view string(element value)
    {
        ++at;
        const std::string_view bytes = value.get_string().value_unsafe();
        if (zeroPossible && bytes.find('\0') != std::string_view::npos)
            failed = true;
        return bytes;
    }

    // stringProperty into target: a number or boolean in JUCE's text form, empty for null.
    void text(element value, std::string& target)
    {
        const auto type = value.type();
        if (type == element_type::STRING)
            target.assign(string(value));
        else if (type == element_type::NULL_VALUE)
        {
            ++at;
            target.clear();
        }
        else if (isNumber(type))
            target = juceNumber(value).toString().toStdString();
        else if (type == element_type::BOOL)
        {
            ++at;
            target = juce::var(value.get_bool().value_unsafe()).toString().toStdString();
        }
        else
        {
            // JUCE's text of an object or array is no record's text.
            pass(value);
            failed = true;
            target.clear();
        }
    }

    // numericProperty into target, written where it stands: a whole optional stored from a result
    // was read back from its two halves, which the processor cannot forward.
    void number(element value, std::optional<double>& target)
    {
        const auto type = value.type();
        if (isNumber(type))
            target = numberValue(value);
        else if (type == element_type::BOOL)
        {
            ++at;
            target = value.get_bool().value_unsafe() ? 1.0 : 0.0;
        }
        else if (type == element_type::STRING)
        {
            const std::string_view bytes = string(value);
            target =
                legacy::numberFromText(juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())));
        }
        else
        {
            pass(value);
            target.reset();
        }
    }

    std::optional<double> number(element value)
    {
        std::optional<double> read;
        number(value, read);
        return read;
    }

    // tagsProperty of the value of "tags".
    std::vector<std::string> tags(element value)
    {
        std::vector<std::string> tags;
        if (value.type() != element_type::ARRAY)
        {
            pass(value);
            return tags;
        }
        items(value,
              [&](element entry)
              {
                  if (entry.type() != element_type::STRING)
                  {
                      pass(entry);
                      return;
                  }
                  const std::string_view bytes = string(entry);
                  const juce::String tag =
                      juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())).trim();
                  if (tag.isNotEmpty())
                      tags.push_back(tag.toStdString());
              });
        return tags;
    }

private:
    // An integer of at most 18 digits, which JUCE's parser reads exactly.
    static std::optional<std::int64_t> shortInteger(element number)
    {
        constexpr std::int64_t eighteenDigits = 999'999'999'999'999'999;
        if (number.type() != element_type::INT64)
            return std::nullopt;
        const std::int64_t exact = number.get_int64().value_unsafe();
        if (exact < -eighteenDigits || exact > eighteenDigits)
            return std::nullopt;
        return exact;
    }

    // The number token at the current place, which the walk then passes.
    std::string_view token()
    {
        const std::size_t start = at < count ? places[at] : document.size();
        ++at;
        std::size_t end = start;
        while (end < document.size() && inNumber(document[end]))
            ++end;
        return start < document.size() ? document.substr(start, end - start) : std::string_view();
    }

    // A short integer is simdjson's own; other numbers are read from their token as JUCE reads them.
    juce::var juceNumber(element number)
    {
        if (const auto exact = shortInteger(number))
        {
            ++at;
            const std::int64_t magnitude = *exact < 0 ? -*exact : *exact;
            return (magnitude >> 31) != 0 ? juce::var(static_cast<juce::int64>(*exact))
                                          : juce::var(static_cast<int>(*exact));
        }
        juce::var value;
        if (!juceJsonNumber(token(), value))
            failed = true;
        return value;
    }

    // The same as a double, without JUCE's value between.
    double numberValue(element number)
    {
        if (const auto exact = shortInteger(number))
        {
            ++at;
            return static_cast<double>(*exact);
        }
        if (number.type() == element_type::DOUBLE && plainDecimalAtPlace())
        {
            ++at;
            return number.get_double().value_unsafe();
        }
        const std::string_view bytes = token();
        double value = 0.0;
        if (!juceJsonNumber(bytes, value))
            failed = true;
        return value;
    }

    // Whether the number token at the current place has at most 15 digits and no exponent: JUCE's
    // reader gives the correctly rounded double then, as simdjson does. The token is scanned once.
    bool plainDecimalAtPlace() const
    {
        std::size_t end = at < count ? places[at] : document.size();
        int digits = 0;
        for (; end < document.size(); ++end)
        {
            const char c = document[end];
            if (c >= '0' && c <= '9')
                ++digits;
            else if (c != '.' && c != '-')
                return digits <= 15 && !inNumber(c);
        }
        return digits <= 15;
    }

    std::string_view document;
    const std::uint32_t* places;
    std::uint32_t count;
    // The place of the value the walk passes next.
    std::size_t at = 0;
    const bool zeroPossible;
    Names& seen;
};

// The key's length is known here, so the bytes are compared inline.
bool is(std::string_view name, std::string_view key)
{
    return name.size() == key.size() && std::memcmp(name.data(), key.data(), key.size()) == 0;
}

// Into binding, which is empty.
void eventBinding(Walk& walk, element value, std::string_view eventKey, EventBinding& binding)
{
    walk.fields(value,
                [&](std::string_view name, element field)
                {
                    if (is(name, legacy::keys::role))
                        walk.text(field, binding.role);
                    else if (is(name, legacy::keys::gma3EventAddress))
                        walk.text(field, binding.gma3EventAddress);
                    else if (is(name, legacy::keys::gma3CueAddress))
                        walk.text(field, binding.gma3CueAddress);
                    else if (is(name, legacy::keys::gma3CueGUID))
                        walk.text(field, binding.gma3CueGUID);
                    else if (is(name, legacy::keys::token))
                        walk.text(field, binding.token);
                    else if (is(name, legacy::keys::status))
                        walk.text(field, binding.status);
                    else if (is(name, legacy::keys::time))
                        walk.number(field, binding.time);
                    else
                        walk.pass(field);
                });
    if (binding.role.empty())
        binding.role = std::string(eventKey);
}

// Into bindings, replacing what they held.
void eventBindings(Walk& walk, element value, std::map<std::string, EventBinding>& bindings)
{
    bindings.clear();
    if (value.type() != element_type::OBJECT)
    {
        walk.pass(value);
        return;
    }
    walk.fields(value,
                [&](std::string_view name, element field)
                {
                    std::string key(name);
                    if (field.type() != element_type::OBJECT)
                    {
                        walk.pass(field);
                        bindings.erase(key);
                        return;
                    }
                    // Decoded beside the map and moved in: a binding made in its node is zeroed whole
                    // first.
                    EventBinding binding;
                    eventBinding(walk, field, name, binding);
                    bindings.insert_or_assign(std::move(key), std::move(binding));
                });
}

std::optional<CueCommand> command(Walk& walk, element value)
{
    if (value.type() != element_type::OBJECT)
    {
        walk.pass(value);
        return std::nullopt;
    }
    std::string token;
    std::string endToken;
    CueCommand command;
    walk.fields(value,
                [&](std::string_view name, element field)
                {
                    if (is(name, legacy::keys::token))
                        walk.text(field, token);
                    else if (is(name, legacy::keys::endToken))
                        walk.text(field, endToken);
                    else if (is(name, legacy::keys::targetCue))
                    {
                        command.hasTargetCue = true;
                        walk.number(field, command.targetCue);
                    }
                    else
                        walk.pass(field);
                });
    if (!token.empty())
        command.token = token;
    if (!endToken.empty())
        command.endToken = endToken;
    if (!command.token && !command.endToken && !command.hasTargetCue)
        return std::nullopt;
    return command;
}

void cueRecord(Walk& walk, element record, legacy::CueRecordValues& values)
{
    CueEvent& cue = values.cue;
    walk.fields(record,
                [&](std::string_view name, element field)
                {
                    if (is(name, legacy::keys::cueNumber))
                        walk.number(field, cue.cueNumber);
                    else if (is(name, legacy::keys::name))
                        walk.text(field, cue.name);
                    else if (is(name, legacy::keys::fadeTime))
                        walk.number(field, cue.fadeTime);
                    else if (is(name, legacy::keys::tags))
                        cue.tags = walk.tags(field);
                    else if (is(name, legacy::keys::command))
                        cue.command = command(walk, field);
                    else if (is(name, legacy::keys::duration))
                        walk.number(field, values.storedDuration);
                    else if (is(name, legacy::keys::gma3Sync))
                    {
                        cue.gma3Events.clear();
                        if (field.type() != element_type::OBJECT)
                        {
                            walk.pass(field);
                            return;
                        }
                        walk.fields(field,
                                    [&](std::string_view inner, element value)
                                    {
                                        if (is(inner, legacy::keys::events))
                                            eventBindings(walk, value, cue.gma3Events);
                                        else
                                            walk.pass(value);
                                    });
                    }
                    else
                        walk.pass(field);
                });
}

void clearBinding(SequenceTrack& track)
{
    track.gma3TrackGUID.clear();
    track.gma3TrackAddress.clear();
    track.gma3SequenceGUID.clear();
    track.gma3SequenceAddress.clear();
    track.gma3TimecodeGUID.clear();
    track.gma3TimecodeAddress.clear();
}

void trackBinding(Walk& walk, element gma3, SequenceTrack& track)
{
    clearBinding(track);
    if (gma3.type() != element_type::OBJECT)
    {
        walk.pass(gma3);
        return;
    }
    walk.fields(gma3,
                [&](std::string_view name, element field)
                {
                    if (is(name, legacy::keys::gma3TrackGUID))
                        walk.text(field, track.gma3TrackGUID);
                    else if (is(name, legacy::keys::gma3TrackAddress))
                        walk.text(field, track.gma3TrackAddress);
                    else if (is(name, legacy::keys::gma3SequenceGUID))
                        walk.text(field, track.gma3SequenceGUID);
                    else if (is(name, legacy::keys::gma3SequenceAddress))
                        walk.text(field, track.gma3SequenceAddress);
                    else if (is(name, legacy::keys::gma3TimecodeGUID))
                        walk.text(field, track.gma3TimecodeGUID);
                    else if (is(name, legacy::keys::gma3TimecodeAddress))
                        walk.text(field, track.gma3TimecodeAddress);
                    else
                        walk.pass(field);
                });
}

void trackRecord(Walk& walk, element record, SequenceTrack& track)
{
    walk.fields(record,
                [&](std::string_view name, element field)
                {
                    if (is(name, legacy::keys::type))
                        track.type = legacy::trackTypeFromNumber(walk.number(field));
                    else if (is(name, legacy::keys::name))
                        walk.text(field, track.name);
                    else if (is(name, legacy::keys::num))
                        walk.number(field, track.num);
                    else if (is(name, legacy::keys::page))
                        walk.number(field, track.page);
                    else if (is(name, legacy::keys::exec))
                        walk.number(field, track.exec);
                    else if (is(name, legacy::keys::tc))
                        walk.text(field, track.tc);
                    else if (is(name, legacy::keys::gma3Sync))
                    {
                        clearBinding(track);
                        if (field.type() != element_type::OBJECT)
                        {
                            walk.pass(field);
                            return;
                        }
                        walk.fields(field,
                                    [&](std::string_view inner, element value)
                                    {
                                        if (is(inner, legacy::keys::gma3))
                                            trackBinding(walk, value, track);
                                        else
                                            walk.pass(value);
                                    });
                    }
                    else
                        walk.pass(field);
                });
}
} // namespace

struct FastRecordReader::Parser
{
    Parser()
    {
        // simdjson refuses what is nested deeper than JUCE's reader allows, so such text takes the
        // slow path and its refusal there.
        if (parser.allocate(4096, maximumJsonDepth) != simdjson::SUCCESS)
            throw std::bad_alloc();
    }

    simdjson::dom::parser parser;
    std::string padded;
    Walk::Names seen;

    // Runs read(walk, root) on the record's object, where the text is one that simdjson and JUCE's
    // parser read alike.
    template <typename Read> Outcome record(const std::string& text, Read read)
    {
        if (text.empty())
            return Outcome::noObject;
        bool unicodeEscapes = false;
        const auto json = fastJsonView(text, simdjson::SIMDJSON_PADDING, padded, unicodeEscapes);
        if (!json)
            return Outcome::askJuce;
        element root;
        if (parser.parse(json->data(), json->size(), false).get(root) != simdjson::SUCCESS)
            return Outcome::askJuce;
        if (root.type() != element_type::OBJECT)
            return Outcome::noObject;
        Walk walk(*json, parser, unicodeEscapes, seen);
        read(walk, root);
        return walk.failed ? Outcome::askJuce : Outcome::decoded;
    }
};

FastRecordReader::FastRecordReader() : parser(std::make_unique<Parser>()) {}

FastRecordReader::~FastRecordReader() = default;

FastRecordReader::Outcome FastRecordReader::cue(const std::string& text, legacy::CueRecordValues& values)
{
    values = {};
    return parser->record(text, [&](Walk& walk, element root) { cueRecord(walk, root, values); });
}

FastRecordReader::Outcome FastRecordReader::track(const std::string& text, SequenceTrack& track)
{
    track = {};
    return parser->record(text, [&](Walk& walk, element root) { trackRecord(walk, root, track); });
}
} // namespace tvrn
