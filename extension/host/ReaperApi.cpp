/*
 * Puts the functions REAPER exports to an extension behind typed calls, through a table of
 * function pointers that the constructor fetches by name. A caller builds the object, asks
 * isComplete, and only then uses the rest, since many methods call their pointer without testing
 * it. Text answers take one path: a heap buffer from a small shared pool, a check that nothing was
 * cut, a retry with a larger buffer, then a string that is empty when the text could not be read.
 * Many of the calls that change tracks, items or stored state also raise the shared write counter,
 * before their outcome is known.
 */
#include "host/ReaperApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tvrn
{
namespace
{
// Bytes of the buffers REAPER fills; a text that fills one is read again with a larger one.
constexpr std::size_t pathBytes = 4096;
constexpr std::size_t sourceTextBytes = 4096;
constexpr std::size_t fxNameBytes = 512;
constexpr std::size_t fxParameterBytes = 128;
constexpr std::size_t timeTextBytes = 128;
constexpr std::size_t guidTextBytes = 64;
constexpr std::size_t itemChunkBytes = 65536;
constexpr std::size_t extStateKeyBytes = 4096;
constexpr std::size_t extStateValueBytes = 65536;
constexpr std::size_t trackChunkBytes = 524288;
constexpr std::size_t screenPointBytes = 256;

// The string calls that take no size ("stringNeedBig") cannot tell REAPER how large the buffer
// is, so REAPER assumes a size of its own. Ours is far larger, so it is never overrun.
constexpr std::size_t unsizedTextBytes = std::size_t{1} << 20;

// The most sources sourceText looks at along one parent chain, the take's own included, so a long
// chain of sections cannot hold the walk for ever.
constexpr int sourceWalkLimit = 8;

// Doubling stops exactly at maxTextBytes, so the loops that compare a size with that limit do
// reach it and end. An FX name, for instance, is tried with 512 bytes, then 1024, then 2048.
std::size_t grown(std::size_t size)
{
    return std::min(size * 2, ReaperApi::maxTextBytes);
}

// A heap buffer for one REAPER call. Only its first and last byte are zeroed: that tells an empty
// answer and a full buffer apart as well as clearing it whole would, and a buffer that may grow to
// maxTextBytes is never written through just to be cleared.
class CallBuffer
{
public:
    // The size must be at least 1, because the first and the last byte are both written. A pooled
    // buffer still holds the text of an earlier call, so the zero in front is what makes an answer
    // REAPER never wrote read as empty.
    explicit CallBuffer(std::size_t size) : bytes(take(size)), count(size)
    {
        bytes[0] = '\0';
        bytes[count - 1] = '\0';
    }

    // Hands the memory to the pool instead of freeing it. A buffer of a retry loop is therefore
    // back in the pool before the next, larger one is taken.
    ~CallBuffer() { give(std::move(bytes), count); }
    CallBuffer(const CallBuffer&) = delete;
    CallBuffer& operator=(const CallBuffer&) = delete;

    char* data() { return bytes.get(); }
    // REAPER takes sizes as int, so every size used here, up to maxTextBytes, has to fit in one.
    int size() const { return static_cast<int>(count); }

    // The length of the text up to the first zero; none when it reaches the last byte and may have
    // been cut (REAPER copies at most size - 1 bytes and a zero).
    std::optional<std::size_t> wholeLength() const
    {
        const auto* end = static_cast<const char*>(std::memchr(bytes.get(), '\0', count));
        const auto length = end == nullptr ? count : static_cast<std::size_t>(end - bytes.get());
        // The last byte is given up to tell a text that just fits from one that was cut. With 64
        // bytes, 62 characters count as whole, while 63 characters and a zero do not, since a
        // longer text would have left the same picture.
        if (length + 1 >= count)
            return std::nullopt;
        return length;
    }

private:
    // A whole project is read with tens of thousands of calls; allocating and freeing a large
    // buffer for each made the reads spend much of their time in the allocator, so a few buffers
    // are kept for the next call. Not thread-local: that would keep the module mapped after
    // REAPER unloads it.
    struct Spare
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    // The pool is a handful of buffers, not a cache per size: once four of other sizes are kept, a
    // further size is allocated and freed on each call until one of the four is taken out.
    static constexpr std::size_t keptSpares = 4;

    // The list is only touched with the lock held, as buffers may be taken and given back from
    // more than one thread.
    struct Spares
    {
        std::mutex lock;
        std::vector<Spare> kept;
    };

    static Spares& spares()
    {
        // Built on first use, and only once even when two threads arrive together.
        static Spares pool;
        return pool;
    }

    // Answers a kept buffer only when its size matches exactly, because the CallBuffer records the
    // size asked for and gives the buffer back under it. The contents are whatever was there
    // before.
    static std::unique_ptr<char[]> take(std::size_t size)
    {
        auto& pool = spares();
        {
            const std::lock_guard<std::mutex> guard(pool.lock);
            const auto found = std::find_if(pool.kept.begin(), pool.kept.end(),
                                            [&](const Spare& s) { return s.size == size; });
            if (found != pool.kept.end())
            {
                auto bytes = std::move(found->bytes);
                // The buffer was moved out first, so the entry erased here is an empty one. The
                // taker is then the sole owner until it gives the buffer back.
                pool.kept.erase(found);
                return bytes;
            }
        }
        // Reached with the lock already released, so a slow allocation does not hold up other
        // threads. The memory is left uninitialised on purpose; the constructor sets the two bytes
        // that matter.
        return std::make_unique_for_overwrite<char[]>(size);
    }

    static void give(std::unique_ptr<char[]> bytes, std::size_t size)
    {
        // Anything above 1 MiB is freed at once rather than kept. With four spares at most, the
        // pool never holds more than 4 MiB.
        if (bytes == nullptr || size > unsizedTextBytes)
            return;
        auto& pool = spares();
        const std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.kept.size() < keptSpares)
            pool.kept.push_back(Spare{std::move(bytes), size});
    }

    std::unique_ptr<char[]> bytes;
    std::size_t count;
};

// What a false answer means: a refusal, or (for the state chunks) also a buffer too small.
enum class OnFalse
{
    // A false answer ends the read at once, with no second try.
    refused,
    // A false answer is retried with a larger buffer, so a real refusal runs through every size up
    // to maxTextBytes before it is reported.
    maybeTooSmall
};

// Reads a text into the caller's string, again with a buffer twice as large while it may have been
// cut, up to maxTextBytes; a text that still does not fit is unreadable, never answered cut. False
// (the string left as it was) when unreadable. read(buffer, size) answers REAPER's success.
template <typename Read>
bool readTextInto(std::size_t size, Read&& read, std::string& text, OnFalse onFalse = OnFalse::refused)
{
    // The first size comes from the caller and must not be zero, as doubling would never get past
    // it. Each round asks REAPER again from the start, so read must be repeatable, and anything it
    // captures holds the value of its last run.
    for (;; size = grown(size))
    {
        CallBuffer buffer(size);
        if (read(buffer.data(), buffer.size()))
        {
            if (const auto length = buffer.wholeLength())
            {
                // The caller's string is touched only here, once the whole text is known to be in
                // the buffer. Its capacity is reused, which helps loops that read many texts into
                // one string.
                text.assign(buffer.data(), *length);
                return true;
            }
        }
        else if (onFalse == OnFalse::refused)
            return false;
        // Checked after the attempt, so a buffer of maxTextBytes is still tried once before the
        // read gives up.
        if (size >= ReaperApi::maxTextBytes)
            return false;
    }
}

// The same as a text of its own.
template <typename Read>
std::optional<std::string> readText(std::size_t size, Read&& read, OnFalse onFalse = OnFalse::refused)
{
    std::string text;
    if (readTextInto(size, std::forward<Read>(read), text, onFalse))
        return text;
    return std::nullopt;
}

// The same for the calls that take no size; read(buffer) answers REAPER's success.
template <typename Read> std::optional<std::string> readUnsizedText(Read&& read)
{
    // The size is dropped because these REAPER functions have no parameter for it. A text that
    // fills the first 1 MiB is still noticed and read again larger, like any other.
    return readText(unsizedTextBytes, [&](char* buffer, int) { return read(buffer); });
}

// From here on an unreadable text and an empty one look the same. A method whose callers must tell
// them apart has to keep the optional.
std::string orEmpty(std::optional<std::string> text)
{
    return text ? std::move(*text) : std::string();
}

// REAPER writes a GUID as 38 characters, braces and hyphens included, which leaves ample room in
// the 64 bytes. The last byte is set to zero so that building the string cannot run past the
// array.
std::string guidText(reaper::guidToString_t guidToString, const GUID& guid)
{
    char buffer[guidTextBytes] = {};
    guidToString(&guid, buffer);
    buffer[guidTextBytes - 1] = '\0';
    return buffer;
}

// True for an empty text as well, since there is no character to fail the test; lookupCommand
// therefore deals with empty input before it asks.
bool allDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

ReaperApi::ReaperApi(reaper_plugin_info_t& info)
{
    if (info.GetFunc == nullptr)
        return;
// The table field and the REAPER function name are separate macro arguments and may differ.
// GetFunc answers null for a name this REAPER does not know, and the field then stays null for the
// methods to test.
#define TVRN_REAPER_API_FETCH(entry, function, required)                                                     \
    fn.entry = reinterpret_cast<reaper::function##_t>(info.GetFunc(#function));
    TVRN_REAPER_API_ENTRIES(TVRN_REAPER_API_FETCH)
#undef TVRN_REAPER_API_FETCH
}

// Walks the same entry list as the constructor, so an entry added there as required is fetched,
// checked and named without further edits. Entries not marked required may be null here, and the
// methods that use them need their own null test.
bool ReaperApi::isComplete() const
{
    bool complete = true;
#define TVRN_REAPER_API_CHECK(entry, function, required)                                                     \
    if (required && fn.entry == nullptr)                                                                     \
        complete = false;
    TVRN_REAPER_API_ENTRIES(TVRN_REAPER_API_CHECK)
#undef TVRN_REAPER_API_CHECK
    return complete;
}

// The names come in the order of the entry list. requiredReaperFunctions in the host appends them
// to those of the docked windows.
std::vector<std::string> ReaperApi::requiredFunctions()
{
    std::vector<std::string> names;
#define TVRN_REAPER_API_REQUIRED(entry, function, required)                                                  \
    if (required)                                                                                            \
        names.emplace_back(#function);
    TVRN_REAPER_API_ENTRIES(TVRN_REAPER_API_REQUIRED)
#undef TVRN_REAPER_API_REQUIRED
    return names;
}

// Projects and project settings

ReaProject* ReaperApi::currentProject(std::string& path) const
{
    ReaProject* project = nullptr;
    // The callback always reports success, so an unsaved project, which has no path, gives an
    // empty path and still a valid handle. The handle is taken from the call itself and survives
    // even when the path cannot be read.
    path = orEmpty(readText(pathBytes,
                            [&](char* buffer, int size)
                            {
                                project = fn.EnumProjects(-1, buffer, size);
                                return true;
                            }));
    return project;
}

ReaProject* ReaperApi::projectAt(int index, std::string& path) const
{
    path.clear();
    // REAPER gives negative indexes a meaning of their own: -1 would answer the active tab, and a
    // loop over the tabs would take it for an entry.
    if (index < 0 || fn.EnumProjects == nullptr)
        return nullptr;
    ReaProject* project = nullptr;
    auto text = readText(pathBytes,
                         [&](char* buffer, int size)
                         {
                             project = fn.EnumProjects(index, buffer, size);
                             // A null project means the index is past the last tab, which ends the
                             // read as a refusal.
                             return project != nullptr;
                         });
    // The handle decides whether the tab exists, not the text: an open project with an unreadable
    // path is still answered, with the path empty.
    if (project != nullptr)
        path = orEmpty(std::move(text));
    return project;
}

ReaProject* ReaperApi::projectInLoadSave() const
{
    return fn.GetCurrentProjectInLoadSave == nullptr ? nullptr : fn.GetCurrentProjectInLoadSave();
}

std::string ReaperApi::projectInfoString(ReaProject* project, const char* key) const
{
    if (fn.GetSetProjectInfo_String == nullptr)
        return {};
    return orEmpty(readUnsizedText([&](char* buffer)
                                   { return fn.GetSetProjectInfo_String(project, key, buffer, false); }));
}

bool ReaperApi::selectProject(ReaProject* project) const
{
    if (project == nullptr || fn.SelectProjectInstance == nullptr)
        return false;
    fn.SelectProjectInstance(project);
    return true;
}

int ReaperApi::projectStateChangeCount(ReaProject* project) const
{
    return fn.GetProjectStateChangeCount(project);
}

double ReaperApi::projectTimeOffset(ReaProject* project) const
{
    // False asks for the exact offset, not one rounded to a frame.
    return fn.GetProjectTimeOffset(project, false);
}

// REAPER has no setter for this, so the value is written straight into the project's settings
// memory. Nothing here marks the project dirty or redraws the ruler; that is left to the caller,
// through markProjectDirty and refreshTimeline.
bool ReaperApi::setProjectTimeOffset(ReaProject* project, double seconds) const
{
    if (fn.projectconfig_var_getoffs == nullptr || fn.projectconfig_var_addr == nullptr)
        return false;
    int size = 0;
    const int offset = fn.projectconfig_var_getoffs("projtimeoffs", &size);
    // The size is the only check on what lies at that offset. Writing eight bytes over a variable
    // of another size would damage the settings next to it.
    if (offset < 0 || size != static_cast<int>(sizeof(double)))
        return false;
    void* address = fn.projectconfig_var_addr(project, offset);
    if (address == nullptr)
        return false;
    std::memcpy(address, &seconds, sizeof seconds);
    return true;
}

void ReaperApi::markProjectDirty(ReaProject* project) const
{
    fn.MarkProjectDirty(project);
}

// Answers a pointer into REAPER's own settings, not a copy, so writing through it changes the live
// preference. A variable of any size other than an int's is answered as null.
int* ReaperApi::intPreference(const char* name) const
{
    if (fn.get_config_var == nullptr)
        return nullptr;
    int size = 0;
    void* address = fn.get_config_var(name, &size);
    if (address == nullptr || size != static_cast<int>(sizeof(int)))
        return nullptr;
    return static_cast<int*>(address);
}

// Zero means that no box was shown, as the buttons a user can press answer from 1 upwards.
int ReaperApi::showMessageBox(const std::string& text, const std::string& title, int type) const
{
    if (fn.ShowMessageBox == nullptr)
        return 0;
    return fn.ShowMessageBox(text.c_str(), title.c_str(), type);
}

// Tracks

int ReaperApi::trackCount(ReaProject* project) const
{
    return fn.CountTracks(project);
}

MediaTrack* ReaperApi::track(ReaProject* project, int index) const
{
    return fn.GetTrack(project, index);
}

MediaTrack* ReaperApi::insertTrackAtEnd(ReaProject* project) const
{
    return insertTrackInto(project, fn.CountTracks(project));
}

MediaTrack* ReaperApi::insertTrackAtPosition(ReaProject* project, int index) const
{
    return insertTrackInto(project, index);
}

MediaTrack* ReaperApi::insertTrackInto(ReaProject* project, int index) const
{
    ++writes;
    // InsertTrackAtIndex takes no project and inserts into the active tab. When the caller names
    // another tab, that tab is made active around the insert; when it cannot be, nothing is inserted
    // rather than a track in the wrong project.
    ReaProject* active = fn.EnumProjects(-1, nullptr, 0);
    // A null project stands for the active tab throughout REAPER's functions, so it needs no
    // switch.
    const bool otherTab = project != nullptr && project != active;
    if (otherTab)
    {
        if (fn.SelectProjectInstance == nullptr)
            return nullptr;
        fn.SelectProjectInstance(project);
        // SelectProjectInstance reports nothing, so the switch is confirmed by asking which tab is
        // active now.
        if (fn.EnumProjects(-1, nullptr, 0) != project)
        {
            fn.SelectProjectInstance(active);
            return nullptr;
        }
    }
    // REAPER clamps the index and answers nothing: the new track is found by the count, so that
    // neither an existing track nor a track that cannot be handed out passes for the new one.
    const int before = fn.CountTracks(project);
    // The same clamp REAPER applies, made here so that the position is known afterwards. With
    // three tracks, index 10 becomes 3, the end of the list, and -1 becomes 0.
    const int at = std::clamp(index, 0, before);
    // True gives the new track the user's default envelopes and FX.
    fn.InsertTrackAtIndex(at, true);
    MediaTrack* inserted = nullptr;
    // Unless the count has risen by exactly one, what sits at the position is not known to be the
    // new track, and null is answered.
    if (fn.CountTracks(project) == before + 1)
    {
        inserted = fn.GetTrack(project, at);
        if (inserted == nullptr)
            if (auto* unreachable = fn.GetTrack(project, at))
                fn.DeleteTrack(unreachable);
    }
    // The user's tab comes back only after the counting and the lookup are done, and on every path
    // that reached the insert.
    if (otherTab)
        fn.SelectProjectInstance(active);
    return inserted;
}

void ReaperApi::deleteTrack(MediaTrack* track) const
{
    ++writes;
    fn.DeleteTrack(track);
}

std::string ReaperApi::trackGuid(MediaTrack* track) const
{
    const GUID* guid = fn.GetTrackGUID(track);
    if (guid == nullptr)
        return {};
    return guidText(fn.guidToString, *guid);
}

std::string ReaperApi::trackString(MediaTrack* track, const char* key) const
{
    return orEmpty(readUnsizedText([&](char* buffer)
                                   { return fn.GetSetMediaTrackInfo_String(track, key, buffer, false); }));
}

bool ReaperApi::setTrackString(MediaTrack* track, const char* key, const std::string& value) const
{
    ++writes;
    // REAPER uses one function for reading and writing and takes a non-const buffer, so it is
    // given a copy rather than the caller's string. The true at the end selects writing.
    std::string copy = value;
    return fn.GetSetMediaTrackInfo_String(track, key, copy.data(), true);
}

double ReaperApi::trackValue(MediaTrack* track, const char* key) const
{
    return fn.GetMediaTrackInfo_Value(track, key);
}

bool ReaperApi::setTrackValue(MediaTrack* track, const char* key, double value) const
{
    return fn.SetMediaTrackInfo_Value(track, key, value);
}

void ReaperApi::setTrackColor(MediaTrack* track, int native) const
{
    fn.SetTrackColor(track, native);
}

// Starts with 512 KiB. GetTrackStateChunk answers false both for a refusal and for a buffer too
// small, so a false answer leads to a larger buffer, and the result is empty only after the
// largest has failed too.
std::string ReaperApi::trackStateChunk(MediaTrack* track) const
{
    if (fn.GetTrackStateChunk == nullptr)
        return {};
    return orEmpty(readText(
        trackChunkBytes,
        [&](char* buffer, int size) { return fn.GetTrackStateChunk(track, buffer, size, false); },
        OnFalse::maybeTooSmall));
}

bool ReaperApi::setTrackStateChunk(MediaTrack* track, const std::string& chunk) const
{
    ++writes;
    if (fn.SetTrackStateChunk == nullptr)
        return false;
    return fn.SetTrackStateChunk(track, chunk.c_str(), false);
}

MediaTrack* ReaperApi::masterTrack(ReaProject* project) const
{
    if (fn.GetMasterTrack == nullptr)
        return nullptr;
    return fn.GetMasterTrack(project);
}

void ReaperApi::setTrackVolume(MediaTrack* track, double volume) const
{
    if (track == nullptr || fn.SetTrackUIVolume == nullptr)
        return;
    // The volume is set as an absolute value, and the flags of 0 suppress neither track grouping
    // nor selection ganging, so other tracks may move along.
    fn.SetTrackUIVolume(track, volume, false, false, 0);
}

void ReaperApi::setTrackSelected(MediaTrack* track, bool selected) const
{
    if (track == nullptr || fn.SetTrackSelected == nullptr)
        return;
    fn.SetTrackSelected(track, selected);
}

void ReaperApi::selectOnlyTrack(MediaTrack* track) const
{
    if (track == nullptr || fn.SetOnlyTrackSelected == nullptr)
        return;
    fn.SetOnlyTrackSelected(track);
}

// The REAPER call names neither a project nor a track: what moves is whatever is selected in the
// active tab. The selection has to be set first, with selectOnlyTrack and setTrackSelected.
bool ReaperApi::reorderSelectedTracksBefore(int beforeIndex, int makePrevFolder) const
{
    ++writes;
    if (fn.ReorderSelectedTracks == nullptr)
        return false;
    return fn.ReorderSelectedTracks(beforeIndex, makePrevFolder);
}

int ReaperApi::selectedTrackCount(ReaProject* project) const
{
    if (fn.CountSelectedTracks == nullptr)
        return 0;
    return fn.CountSelectedTracks(project);
}

MediaTrack* ReaperApi::selectedTrack(ReaProject* project, int index) const
{
    if (fn.GetSelectedTrack == nullptr)
        return nullptr;
    return fn.GetSelectedTrack(project, index);
}

MediaTrack* ReaperApi::trackAtScreenPoint(int x, int y, std::string& info) const
{
    info.clear();
    if (fn.GetThingFromPoint == nullptr)
        return nullptr;
    MediaTrack* found = nullptr;
    // REAPER can describe a place that belongs to no track, so info may hold text while the answer
    // is null.
    info = orEmpty(readText(screenPointBytes,
                            [&](char* buffer, int size)
                            {
                                found = fn.GetThingFromPoint(x, y, buffer, size);
                                return true;
                            }));
    return found;
}

// Items

int ReaperApi::itemCount(MediaTrack* track) const
{
    return fn.GetTrackNumMediaItems(track);
}

MediaItem* ReaperApi::item(MediaTrack* track, int index) const
{
    return fn.GetTrackMediaItem(track, index);
}

MediaItem* ReaperApi::addItem(MediaTrack* track) const
{
    ++writes;
    return fn.AddMediaItemToTrack(track);
}

bool ReaperApi::deleteItem(MediaTrack* track, MediaItem* item) const
{
    ++writes;
    return fn.DeleteTrackMediaItem(track, item);
}

double ReaperApi::itemValue(MediaItem* item, const char* key) const
{
    return fn.GetMediaItemInfo_Value(item, key);
}

bool ReaperApi::setItemValue(MediaItem* item, const char* key, double value) const
{
    // The selection is no part of a snapshot, and the tick deselects ghost items.
    if (key == nullptr || std::strcmp(key, "B_UISEL") != 0)
        ++writes;
    return fn.SetMediaItemInfo_Value(item, key, value);
}

std::string ReaperApi::itemString(MediaItem* item, const char* key) const
{
    return orEmpty(readUnsizedText([&](char* buffer)
                                   { return fn.GetSetMediaItemInfo_String(item, key, buffer, false); }));
}

std::string ReaperApi::itemGuid(MediaItem* item) const
{
    return itemString(item, "GUID");
}

// Does the work of the other itemGuid without a new string for each item, for loops over many
// items.
void ReaperApi::itemGuid(MediaItem* item, std::string& guid) const
{
    const auto read = [&](char* buffer, int)
    { return fn.GetSetMediaItemInfo_String(item, "GUID", buffer, false); };
    // A failed read leaves the string as it was. Without the clear, the GUID of the previous item
    // would pass for this one's.
    if (!readTextInto(unsizedTextBytes, read, guid))
        guid.clear();
}

bool ReaperApi::setItemString(MediaItem* item, const char* key, const std::string& value) const
{
    ++writes;
    std::string copy = value;
    return fn.GetSetMediaItemInfo_String(item, key, copy.data(), true);
}

std::string ReaperApi::itemStateChunk(MediaItem* item) const
{
    return orEmpty(readText(
        itemChunkBytes,
        [&](char* buffer, int size) { return fn.GetItemStateChunk(item, buffer, size, false); },
        OnFalse::maybeTooSmall));
}

bool ReaperApi::setItemStateChunk(MediaItem* item, const std::string& chunk) const
{
    ++writes;
    return fn.SetItemStateChunk(item, chunk.c_str(), false);
}

void ReaperApi::updateItem(MediaItem* item) const
{
    fn.UpdateItemInProject(item);
}

MediaTrack* ReaperApi::itemTrack(MediaItem* item) const
{
    if (fn.GetMediaItem_Track == nullptr)
        return nullptr;
    return fn.GetMediaItem_Track(item);
}

int ReaperApi::selectedItemCount(ReaProject* project) const
{
    if (fn.CountSelectedMediaItems == nullptr)
        return 0;
    return fn.CountSelectedMediaItems(project);
}

MediaItem* ReaperApi::selectedItem(ReaProject* project, int index) const
{
    if (fn.GetSelectedMediaItem == nullptr)
        return nullptr;
    return fn.GetSelectedMediaItem(project, index);
}

MediaItem* ReaperApi::itemAtScreenPoint(int x, int y) const
{
    if (fn.GetItemFromPoint == nullptr)
        return nullptr;
    // True lets locked items be found too. The take under the point is not asked for.
    return fn.GetItemFromPoint(x, y, true, nullptr);
}

// Takes and media sources

MediaItem_Take* ReaperApi::activeTake(MediaItem* item) const
{
    if (item == nullptr || fn.GetActiveTake == nullptr)
        return nullptr;
    return fn.GetActiveTake(item);
}

MediaItem_Take* ReaperApi::takeAt(MediaItem* item, int index) const
{
    if (item == nullptr || fn.GetTake == nullptr)
        return nullptr;
    return fn.GetTake(item, index);
}

MediaItem_Take* ReaperApi::addTake(MediaItem* item) const
{
    if (item == nullptr || fn.AddTakeToMediaItem == nullptr)
        return nullptr;
    return fn.AddTakeToMediaItem(item);
}

int ReaperApi::takeCount(MediaItem* item) const
{
    if (item == nullptr || fn.CountTakes == nullptr)
        return 0;
    return fn.CountTakes(item);
}

bool ReaperApi::setActiveTake(MediaItem_Take* take) const
{
    if (take == nullptr || fn.SetActiveTake == nullptr)
        return false;
    fn.SetActiveTake(take);
    return true;
}

double ReaperApi::takeValue(MediaItem_Take* take, const char* key) const
{
    if (take == nullptr || fn.GetMediaItemTakeInfo_Value == nullptr)
        return 0.0;
    return fn.GetMediaItemTakeInfo_Value(take, key);
}

bool ReaperApi::setTakeValue(MediaItem_Take* take, const char* key, double value) const
{
    if (take == nullptr || fn.SetMediaItemTakeInfo_Value == nullptr)
        return false;
    return fn.SetMediaItemTakeInfo_Value(take, key, value);
}

std::string ReaperApi::takeString(MediaItem_Take* take, const char* key) const
{
    if (take == nullptr || fn.GetSetMediaItemTakeInfo_String == nullptr)
        return {};
    return orEmpty(readUnsizedText([&](char* buffer)
                                   { return fn.GetSetMediaItemTakeInfo_String(take, key, buffer, false); }));
}

bool ReaperApi::setTakeString(MediaItem_Take* take, const char* key, const std::string& value) const
{
    if (take == nullptr || fn.GetSetMediaItemTakeInfo_String == nullptr)
        return false;
    std::string copy = value;
    return fn.GetSetMediaItemTakeInfo_String(take, key, copy.data(), true);
}

bool ReaperApi::setTakeFile(MediaItem_Take* take, const std::string& path) const
{
    if (take == nullptr || fn.PCM_Source_CreateFromFile == nullptr || fn.SetMediaItemTake_Source == nullptr)
        return false;
    // REAPER frees nothing when a take's source is replaced: the old one is destroyed here once the
    // new one is set, and a new one REAPER did not take is destroyed too.
    PCM_source* old = fn.GetMediaItemTake_Source != nullptr ? fn.GetMediaItemTake_Source(take) : nullptr;
    // The new source is made before anything is changed, so a file REAPER cannot open leaves the
    // take with the source it had.
    PCM_source* source = fn.PCM_Source_CreateFromFile(path.c_str());
    if (source == nullptr)
        return false;
    const bool set = fn.SetMediaItemTake_Source(take, source);
    // Picks the one source nobody owns now. With old A and new B, A is left over when the take
    // accepted B, and B when it refused. If both are the same object, nothing is destroyed,
    // because the take still uses it.
    PCM_source* unused = set ? (old != source ? old : nullptr) : source;
    if (unused != nullptr && fn.PCM_Source_Destroy != nullptr)
        fn.PCM_Source_Destroy(unused);
    return set;
}

// The walk shared by takeSourceFile and takeSourceType, which pass in the REAPER function that
// describes one source. That function may be null when REAPER does not offer it, and the answer is
// then empty.
template <typename SourceText> std::string ReaperApi::sourceText(MediaItem_Take* take, SourceText text) const
{
    if (take == nullptr || fn.GetMediaItemTake_Source == nullptr || text == nullptr)
        return {};
    // A section of a file answers "SECTION" or nothing; the file is further up the chain.
    PCM_source* source = fn.GetMediaItemTake_Source(take);
    for (int visited = 1; source != nullptr; ++visited)
    {
        auto found = orEmpty(readText(sourceTextBytes,
                                      [&](char* buffer, int size)
                                      {
                                          text(source, buffer, size);
                                          return true;
                                      }));
        // For a section cut from a wave file, the first round yields "SECTION" or nothing and the
        // loop goes on to the parent, so callers get the file's own path or type.
        if (!found.empty() && found != "SECTION")
            return found;
        // Tested after the source was read, so the eighth source still counts and a ninth is never
        // asked for.
        if (visited == sourceWalkLimit || fn.GetMediaSourceParent == nullptr)
            return {};
        source = fn.GetMediaSourceParent(source);
    }
    return {};
}

std::string ReaperApi::takeSourceFile(MediaItem_Take* take) const
{
    return sourceText(take, fn.GetMediaSourceFileName);
}

std::string ReaperApi::takeSourceType(MediaItem_Take* take) const
{
    return sourceText(take, fn.GetMediaSourceType);
}

// Cursor, selection, view and transport

double ReaperApi::cursorPosition(ReaProject* project) const
{
    return fn.GetCursorPositionEx(project);
}

void ReaperApi::setEditCursor(double time, bool moveView, bool seekPlay) const
{
    // This call takes no project and moves the cursor of the active tab, while cursorPosition
    // reads that of the project it is given.
    if (fn.SetEditCurPos != nullptr)
        fn.SetEditCurPos(time, moveView, seekPlay);
}

double ReaperApi::playPosition(ReaProject* project) const
{
    if (fn.GetPlayPosition2Ex == nullptr)
        return 0.0;
    // This is the position of the audio block REAPER is processing next, which runs slightly ahead
    // of what is heard.
    return fn.GetPlayPosition2Ex(project);
}

int ReaperApi::playState(ReaProject* project) const
{
    if (fn.GetPlayStateEx == nullptr)
        return 0;
    // A set of bits: 1 for playing, 2 for paused, 4 for recording, so a running recording answers
    // 5. Test the bits rather than compare the whole number.
    return fn.GetPlayStateEx(project);
}

// Like pause and stop below, it presses REAPER's own transport button, which belongs to the active
// tab; no project can be named.
void ReaperApi::play() const
{
    if (fn.OnPlayButton != nullptr)
        fn.OnPlayButton();
}

void ReaperApi::pause() const
{
    if (fn.OnPauseButton != nullptr)
        fn.OnPauseButton();
}

void ReaperApi::stop() const
{
    if (fn.OnStopButton != nullptr)
        fn.OnStopButton();
}

void ReaperApi::setPlayRate(double rate) const
{
    if (fn.CSurf_OnPlayRateChange != nullptr)
        fn.CSurf_OnPlayRateChange(rate);
}

void ReaperApi::scrub(double amount) const
{
    if (fn.CSurf_ScrubAmt != nullptr)
        fn.CSurf_ScrubAmt(amount);
}

// With timelineOrder, number counts the markers from left to right; without it, number is the one
// shown on the marker. goToRegion follows the same rule.
void ReaperApi::goToMarker(ReaProject* project, int number, bool timelineOrder) const
{
    if (fn.GoToMarker != nullptr)
        fn.GoToMarker(project, number, timelineOrder);
}

void ReaperApi::goToRegion(ReaProject* project, int number, bool timelineOrder) const
{
    if (fn.GoToRegion != nullptr)
        fn.GoToRegion(project, number, timelineOrder);
}

void ReaperApi::runCommand(int command, ReaProject* project) const
{
    // An action can change anything in the project and reports nothing, so each run counts as a
    // write.
    ++writes;
    if (fn.Main_OnCommandEx != nullptr)
        fn.Main_OnCommandEx(command, 0, project);
}

// Takes both forms an action is written in: a plain number such as "40044" is used as it is, and a
// name is looked up in REAPER. Zero means there is no such command.
int ReaperApi::lookupCommand(const std::string& text) const
{
    if (text.empty())
        return 0;
    // Nine digits reach 999999999 at most, which fits an int. Longer numbers answer 0, since
    // std::stoi throws on a value out of range.
    if (allDigits(text))
        return text.size() > 9 ? 0 : std::stoi(text);
    if (fn.NamedCommandLookup == nullptr)
        return 0;
    return fn.NamedCommandLookup(text.c_str());
}

bool ReaperApi::timeSelection(ReaProject* project, double& start, double& end) const
{
    if (fn.GetSet_LoopTimeRange2 == nullptr)
        return false;
    double selectionStart = 0.0;
    double selectionEnd = 0.0;
    // The first false reads instead of setting, the second asks for the time selection rather than
    // the loop points.
    fn.GetSet_LoopTimeRange2(project, false, false, &selectionStart, &selectionEnd, false);
    // REAPER reports no selection as two equal times. The caller's start and end are left
    // untouched in that case.
    if (!(selectionEnd > selectionStart))
        return false;
    start = selectionStart;
    end = selectionEnd;
    return true;
}

int ReaperApi::cursorContext(bool wantLastValid) const
{
    // Zero is a real context, the track panels, so a missing function is reported as -1.
    if (fn.GetCursorContext2 == nullptr)
        return -1;
    return fn.GetCursorContext2(wantLastValid);
}

double ReaperApi::timeAtScreenX(ReaProject* project, int x) const
{
    if (fn.GetSet_ArrangeView2 == nullptr)
        return 0.0;
    double start = 0.0;
    double end = 0.0;
    // Asks for the time span of a single pixel column and keeps its start. The end is x + 1 also
    // because REAPER reads a pair of zeros as the whole arrange view, which x = 0 would otherwise
    // give.
    fn.GetSet_ArrangeView2(project, false, x, x + 1, &start, &end);
    return start;
}

// Time map, grid and tempo

double ReaperApi::projectFrameRate(ReaProject* project) const
{
    constexpr double fallback = 25.0;
    if (fn.TimeMap_curFrameRate == nullptr)
        return fallback;
    bool dropFrame = false;
    const double rate = fn.TimeMap_curFrameRate(project, &dropFrame);
    // Written so that a value that is not a number fails the test as well and gives 25. The
    // drop-frame flag must be received but is not passed on.
    return rate > 0.0 && rate < 1000.0 ? rate : fallback;
}

bool ReaperApi::musicalPosition(ReaProject* project, double time, double& fullBeats,
                                double& beatsPerMeasure) const
{
    int denominator = 0;
    return musicalPosition(project, time, fullBeats, beatsPerMeasure, denominator);
}

bool ReaperApi::musicalPosition(ReaProject* project, double time, double& fullBeats, double& beatsPerMeasure,
                                int& denominator) const
{
    if (fn.TimeMap2_timeToBeats == nullptr)
        return false;
    int measures = 0;
    int measureBeats = 0;
    double beats = 0.0;
    int measureDenominator = 0;
    // The third output is the number of beats in the measure, and the fourth counts beats from the
    // start of the project. The return value, beats since the start of the measure, is not used.
    fn.TimeMap2_timeToBeats(project, time, &measures, &measureBeats, &beats, &measureDenominator);
    // Callers such as beatPosition divide by the measure length, so one of zero or less is refused
    // before any output is written.
    if (measureBeats <= 0)
        return false;
    fullBeats = beats;
    beatsPerMeasure = measureBeats;
    denominator = measureDenominator;
    return true;
}

bool ReaperApi::beatPosition(ReaProject* project, double time, int& bar, int& beat, int& subBeat) const
{
    double fullBeats = 0.0;
    double beatsPerMeasure = 0.0;
    if (!musicalPosition(project, time, fullBeats, beatsPerMeasure))
        return false;
    // Bars of the current measure length counted from time zero, not REAPER's measure count.
    bar = static_cast<int>(std::floor(fullBeats / beatsPerMeasure)) + 1;
    // Beat and sub-beat count from 1, the sub-beat in hundredths. At 9.5 beats in 4/4, the bar is
    // floor(2.375) + 1 = 3, the beat floor(1.5) + 1 = 2 and the sub-beat 50 + 1 = 51. The same
    // position in 3/4 is bar 4, beat 1.
    beat = static_cast<int>(std::floor(std::fmod(fullBeats, beatsPerMeasure))) + 1;
    subBeat = static_cast<int>(std::floor((fullBeats - std::trunc(fullBeats)) * 100.0)) + 1;
    return true;
}

double ReaperApi::timeAtBeats(ReaProject* project, double beats) const
{
    if (fn.TimeMap2_beatsToTime == nullptr)
        return 0.0;
    // With no measure passed, REAPER counts the beats from the start of the project, which matches
    // the fullBeats of musicalPosition.
    return fn.TimeMap2_beatsToTime(project, beats, nullptr);
}

// A quarter-note grid is 0.25 whole notes: one beat when the denominator is 4, two when it is 8. A
// denominator of zero or less is taken as 4, and an answer of 0 means the grid is unknown.
double ReaperApi::projectGridBeats(ReaProject* project, int denominator) const
{
    if (fn.GetSetProjectGrid == nullptr)
        return 0.0;
    double division = 0.0;
    fn.GetSetProjectGrid(project, false, &division, nullptr, nullptr);
    // REAPER gives the grid in whole notes; a beat is one note of the denominator.
    return division > 0.0 ? division * (denominator > 0 ? denominator : 4) : 0.0;
}

int ReaperApi::tempoMarkerCount(ReaProject* project) const
{
    if (fn.CountTempoTimeSigMarkers == nullptr)
        return 0;
    return fn.CountTempoTimeSigMarkers(project);
}

ReaperApi::TempoMarker ReaperApi::tempoMarker(ReaProject* project, int index) const
{
    TempoMarker marker;
    if (fn.GetTempoTimeSigMarker == nullptr)
        return marker;
    int measure = 0;
    double beat = 0.0;
    fn.GetTempoTimeSigMarker(project, index, &marker.position, &measure, &beat, &marker.bpm,
                             &marker.numerator, &marker.denominator, &marker.linear);
    return marker;
}

// The points after the deleted one move down by one index, so a loop that deletes several should
// run from the last to the first.
bool ReaperApi::deleteTempoMarker(ReaProject* project, int index) const
{
    if (fn.DeleteTempoTimeSigMarker == nullptr)
        return false;
    return fn.DeleteTempoTimeSigMarker(project, index);
}

bool ReaperApi::addTempoMarker(ReaProject* project, double time, double bpm, int numerator, int denominator,
                               bool newBar) const
{
    if (fn.SetTempoTimeSigMarker == nullptr)
        return false;
    // Both halves are needed. With either missing, 0 and 0 are passed on, which tells REAPER that
    // the point changes the tempo only.
    const bool hasSignature = numerator > 0 && denominator > 0;
    const bool canFlag = fn.GetSetTempoTimeSigMarkerFlag != nullptr &&
                         fn.CountTempoTimeSigMarkers != nullptr && fn.GetTempoTimeSigMarker != nullptr;
    // In a project without any tempo point, or where the flag functions are missing, newBar has no
    // effect and the point is added by the single call at the end.
    if (newBar && hasSignature && canFlag && fn.CountTempoTimeSigMarkers(project) > 0)
    {
        // A signature that starts a new bar needs the point's flags set before the signature is
        // written, so the point is added plain, flagged, then rewritten with its signature. Points
        // sort by time: the added one is found by its time, not taken to be the last.
        if (!fn.SetTempoTimeSigMarker(project, -1, time, -1, -1.0, bpm, 0, 0, false))
            return false;
        const int index = tempoMarkerAt(project, time);
        if (index < 0)
            return false;
        fn.GetSetTempoTimeSigMarkerFlag(project, index, 5, true);
        // Passing the index found rewrites the point just added; -1 would add a second one at the
        // same time.
        return fn.SetTempoTimeSigMarker(project, index, time, -1, -1.0, bpm, numerator, denominator, false);
    }
    // Index -1 adds a new point. The -1 and -1.0 in place of measure and beat tell REAPER to place
    // it by time.
    return fn.SetTempoTimeSigMarker(project, -1, time, -1, -1.0, bpm, hasSignature ? numerator : 0,
                                    hasSignature ? denominator : 0, false);
}

// Calls two optional functions without testing them; addTempoMarker has done so in canFlag before
// it gets here.
int ReaperApi::tempoMarkerAt(ReaProject* project, double time) const
{
    // The last point at that time: a point added where one already was sorts after it.
    int found = -1;
    const int count = fn.CountTempoTimeSigMarkers(project);
    for (int i = 0; i < count; ++i)
    {
        double position = 0.0;
        // REAPER's stored time may differ from the requested one in the last digits, so a match is
        // anything closer than a billionth of a second.
        if (fn.GetTempoTimeSigMarker(project, i, &position, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr) &&
            std::fabs(position - time) < 1e-9)
            found = i;
    }
    return found;
}

// Markers and regions

int ReaperApi::projectMarkerCount(ReaProject* project) const
{
    int markers = 0;
    int regions = 0;
    fn.CountProjectMarkers(project, &markers, &regions);
    // Markers and regions share one run of indexes, so this sum is the bound for projectMarker.
    // Three markers and two regions give indexes 0 to 4.
    return markers + regions;
}

ReaperApi::ProjectMarker ReaperApi::projectMarker(ReaProject* project, int index) const
{
    ProjectMarker marker;
    const char* name = nullptr;
    fn.EnumProjectMarkers3(project, index, &marker.isRegion, &marker.position, &marker.end, &name,
                           &marker.number, &marker.color);
    // The name belongs to REAPER and may not outlast its next call, so it is copied straight away.
    if (name != nullptr)
        marker.name = name;
    return marker;
}

int ReaperApi::addProjectMarker(ReaProject* project, bool isRegion, double position, double end,
                                const std::string& name, int wantIndex, int color) const
{
    // wantIndex is the number to show on the marker, and REAPER may choose another when it is
    // taken. The answer is the number actually given, or -1 on failure.
    return fn.AddProjectMarker2(project, isRegion, position, end, name.c_str(), wantIndex, color);
}

bool ReaperApi::setProjectMarker(ReaProject* project, int index, bool isRegion, double position, double end,
                                 int number, const std::string& name, int color) const
{
    // Here index is the place in the enumeration that projectMarker uses, while number is the one
    // shown on the marker; the two are seldom interchangeable.
    if (fn.SetProjectMarkerByIndex2 == nullptr)
        return false;
    return fn.SetProjectMarkerByIndex2(project, index, isRegion, position, end, number, name.c_str(), color,
                                       0);
}

bool ReaperApi::deleteProjectMarker(ReaProject* project, int index) const
{
    // Later markers and regions move down by one index, so several are best deleted from the
    // highest index to the lowest.
    return fn.DeleteProjectMarkerByIndex(project, index);
}

// Track FX

int ReaperApi::trackFxCount(MediaTrack* track) const
{
    if (track == nullptr)
        return 0;
    return fn.TrackFX_GetCount(track);
}

std::string ReaperApi::trackFxName(MediaTrack* track, int fx) const
{
    if (track == nullptr)
        return {};
    return orEmpty(readText(fxNameBytes, [&](char* buffer, int size)
                            { return fn.TrackFX_GetFXName(track, fx, buffer, size); }));
}

double ReaperApi::trackFxParameter(MediaTrack* track, int fx, int param, double* min, double* max) const
{
    // On a null track min and max are not written, so callers should set them beforehand.
    if (track == nullptr)
        return 0.0;
    return fn.TrackFX_GetParam(track, fx, param, min, max);
}

std::string ReaperApi::trackFxFormattedParameter(MediaTrack* track, int fx, int param) const
{
    if (track == nullptr)
        return {};
    return orEmpty(readText(fxParameterBytes, [&](char* buffer, int size)
                            { return fn.TrackFX_GetFormattedParamValue(track, fx, param, buffer, size); }));
}

bool ReaperApi::setTrackFxParameter(MediaTrack* track, int fx, int param, double value) const
{
    if (track == nullptr)
        return false;
    return fn.TrackFX_SetParam(track, fx, param, value);
}

bool ReaperApi::setTrackFxParam(MediaTrack* track, int fx, int param, double value) const
{
    if (fn.TrackFX_SetParamAgain == nullptr)
        return false;
    return fn.TrackFX_SetParamAgain(track, fx, param, value);
}

int ReaperApi::trackFxByName(MediaTrack* track, const char* name, int instantiate) const
{
    if (fn.TrackFX_AddByName == nullptr)
        return -1;
    // False looks in the normal FX chain, not the input one. An instantiate of 0 only searches, a
    // positive value adds the effect if it is absent, and a negative one always adds another
    // instance. The answer is the index of the effect, or -1.
    return fn.TrackFX_AddByName(track, name, false, instantiate);
}

bool ReaperApi::deleteTrackFx(MediaTrack* track, int fx) const
{
    if (track == nullptr || fn.TrackFX_Delete == nullptr)
        return false;
    // The effects behind the deleted one move up, so indexes held from before are no longer valid.
    return fn.TrackFX_Delete(track, fx);
}

// Extension state

bool ReaperApi::enumProjectExtState(ReaProject* project, const char* section, int index, std::string& key,
                                    std::string& value) const
{
    // Key and value are read again together until neither may have been cut.
    for (std::size_t keySize = extStateKeyBytes, valueSize = extStateValueBytes;;)
    {
        CallBuffer keyBuffer(keySize);
        CallBuffer valueBuffer(valueSize);
        // REAPER answers false past the last entry, which is how a loop over a section ends.
        if (!fn.EnumProjExtState(project, section, index, keyBuffer.data(), keyBuffer.size(),
                                 valueBuffer.data(), valueBuffer.size()))
            return false;
        const auto keyLength = keyBuffer.wholeLength();
        const auto valueLength = valueBuffer.wholeLength();
        if (keyLength && valueLength)
        {
            // Into the caller's strings: an enumeration reads thousands into the same two.
            key.assign(keyBuffer.data(), *keyLength);
            value.assign(valueBuffer.data(), *valueLength);
            return true;
        }
        // Gives up only when the very text that was cut already had the largest buffer; one that
        // fits does not matter here. This false looks the same as the end of the section.
        if ((!keyLength && keySize >= maxTextBytes) || (!valueLength && valueSize >= maxTextBytes))
            return false;
        // Only the buffer that was too small grows. A short key with a value of 70000 bytes is
        // read again with 4096 bytes for the key and 131072 for the value.
        keySize = keyLength ? keySize : grown(keySize);
        valueSize = valueLength ? valueSize : grown(valueSize);
    }
}

// GetProjExtState answers the size of the value, so 0, meaning no such key, counts as a refusal. A
// key that is absent and one that cannot be read both come back empty.
std::string ReaperApi::projectExtState(ReaProject* project, const char* section, const std::string& key) const
{
    return orEmpty(readText(extStateValueBytes, [&](char* buffer, int size)
                            { return fn.GetProjExtState(project, section, key.c_str(), buffer, size) > 0; }));
}

bool ReaperApi::setProjectExtState(ReaProject* project, const char* section, const std::string& key,
                                   const std::string& value) const
{
    ++writes;
    // REAPER treats an empty value as a deletion, so the work goes to the method that confirms one
    // by reading back. The write counter then rises twice, so it tells that something may have
    // changed, not how many calls were made.
    if (value.empty())
        return deleteProjectExtState(project, section, key);
    // REAPER takes an empty key as "delete the whole section", whatever the value.
    if (key.empty())
        return false;
    return fn.SetProjExtState(project, section, key.c_str(), value.c_str()) > 0;
}

bool ReaperApi::deleteProjectExtState(ReaProject* project, const char* section, const std::string& key) const
{
    ++writes;
    // REAPER answers the size of the section after the change, 0 once its last key is gone: the
    // answer says nothing about the deletion, so the key (or the section) is read back.
    fn.SetProjExtState(project, section, key.c_str(), "");
    if (!key.empty())
        return projectExtState(project, section, key).empty();
    // With an empty key the whole section was to go, and it has gone when not even a first entry
    // can be listed.
    std::string anyKey;
    std::string anyValue;
    return !enumProjectExtState(project, section, 0, anyKey, anyValue);
}

std::string ReaperApi::globalExtState(const char* section, const char* key) const
{
    // The pointer leads into REAPER's own storage, so the text is copied before anything else can
    // change it.
    const char* value = fn.GetExtState(section, key);
    return value != nullptr ? std::string(value) : std::string();
}

void ReaperApi::setGlobalExtState(const char* section, const char* key, const std::string& value,
                                  bool persist) const
{
    fn.SetExtState(section, key, value.c_str(), persist);
}

void ReaperApi::deleteGlobalExtState(const char* section, const char* key, bool persist) const
{
    fn.DeleteExtState(section, key, persist);
}

// GUIDs, colours, formatted time, undo and refresh

std::string ReaperApi::generateGuid() const
{
    GUID guid = {};
    fn.genGuid(&guid);
    return guidText(fn.guidToString, guid);
}

std::string ReaperApi::formatTimePosition(double seconds) const
{
    // Mode 5: hours:minutes:seconds:frames.
    return orEmpty(readText(timeTextBytes,
                            [&](char* buffer, int size)
                            {
                                fn.format_timestr_pos(seconds, buffer, size, 5);
                                return true;
                            }));
}

std::string ReaperApi::formatTimeLength(double length, double offset) const
{
    return orEmpty(readText(timeTextBytes,
                            [&](char* buffer, int size)
                            {
                                // The offset is the position at which the length starts, and the
                                // mode is the one formatTimePosition uses, so both texts read
                                // alike.
                                fn.format_timestr_len(length, buffer, size, offset, 5);
                                return true;
                            }));
}

// The byte order of a native colour differs between Windows and macOS, so the split is left to
// REAPER rather than done with shifts.
void ReaperApi::colorComponentsFromNative(int native, int& r, int& g, int& b) const
{
    fn.ColorFromNative(native, &r, &g, &b);
}

int ReaperApi::nativeColorFromComponents(int r, int g, int b) const
{
    // Answered just as REAPER gives it, without the extra flag that REAPER expects on a custom
    // marker or track colour.
    return fn.ColorToNative(r, g, b);
}

// Each call needs a matching endUndo on the same project. What is changed in between becomes one
// undo step, under the description given at the end.
void ReaperApi::beginUndo(ReaProject* project) const
{
    fn.Undo_BeginBlock2(project);
}

void ReaperApi::endUndo(ReaProject* project, const char* description, int flags) const
{
    fn.Undo_EndBlock2(project, description, flags);
}

bool ReaperApi::canRedo(ReaProject* project) const
{
    if (fn.Undo_CanRedo2 == nullptr)
        return false;
    // REAPER answers the description of the step that would be redone, or null when there is none.
    return fn.Undo_CanRedo2(project) != nullptr;
}

bool ReaperApi::undoLastAction(ReaProject* project) const
{
    if (fn.Undo_DoUndo2 == nullptr)
        return false;
    return fn.Undo_DoUndo2(project) != 0;
}

void ReaperApi::refreshArrange() const
{
    // Lays out the track and mixer panels again, false meaning both of them, before the arrange
    // view is redrawn to match.
    fn.TrackList_AdjustWindows(false);
    fn.UpdateArrange();
}

void ReaperApi::refreshTimeline() const
{
    if (fn.UpdateTimeline != nullptr)
        fn.UpdateTimeline();
    // The arrange view is redrawn even when the ruler cannot be refreshed on its own.
    fn.UpdateArrange();
}
} // namespace tvrn
