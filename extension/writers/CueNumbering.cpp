/*
 * Works out cue numbers, pool numbers, cue lengths and cue positions from plain lists and returns
 * them as proposals; nothing here reads or changes the project. Cues are taken in order of
 * position, whatever their order in the vector. A cue that repeats the number of an earlier one is
 * a reference: it is set aside while new numbers are worked out, and a renumbering lets it follow
 * the cue it repeats. Numbers are compared with a tolerance, and chosen cue numbers are whole or
 * rounded to thousandths.
 */
#include "writers/CueNumbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace tvrn::numbering
{
namespace
{
// The text of a number in messages: whole numbers without decimals, others to thousandths.
std::string describeNumber(double value)
{
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) < sameNumberTolerance)
        return std::to_string(static_cast<std::int64_t>(nearest));

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", roundToThousandths(value));
    std::string text = buffer;
    // Cuts the padding of the fixed format: 2.5 is printed as 2.500000 and shortened to 2.5.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Two absent values do not match, so tracks that both lack a number do not clash over it.
bool bothSame(const std::optional<double>& a, const std::optional<double>& b)
{
    return a && b && sameNumber(*a, *b);
}

std::string rivalLabel(const SequenceSlot& rival)
{
    if (!rival.name.empty())
        return rival.name;
    if (rival.num)
        return describeNumber(*rival.num);
    return "(unnamed)";
}

// A track is no rival of itself, nor of tracks bound to the same console sequence, which may share
// its number and executor. A slot without a sequence has every other track as a rival.
bool isRival(const SequenceSlot& slot, const SequenceSlot& other)
{
    if (other.trackGuid == slot.trackGuid)
        return false;
    return slot.gma3SequenceGUID.empty() || other.gma3SequenceGUID != slot.gma3SequenceGUID;
}

// Indices of the cues ordered by position, vector order kept among equal positions.
std::vector<std::size_t> positionOrder(const Cues& cues)
{
    // Indices are sorted and not the cues, so callers can refer back to the vector they passed in.
    std::vector<std::size_t> order(cues.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto earlier = [&cues](std::size_t a, std::size_t b)
    { return cues[a].position < cues[b].position; };
    // REAPER hands a track's items over in position order: most lists need no sorting.
    if (!std::is_sorted(order.begin(), order.end(), earlier))
        std::stable_sort(order.begin(), order.end(), earlier);
    return order;
}

bool hasTag(const CueEvent& cue, const std::string& tag)
{
    return std::find(cue.tags.begin(), cue.tags.end(), tag) != cue.tags.end();
}

// References are recognised by GUID, and the remaining cues keep their vector order.
Cues withoutReferences(const Cues& cues)
{
    const auto references = cueReferences(cues);
    Cues rest;
    for (const auto& cue : cues)
        if (references.count(cue.guid) == 0)
            rest.push_back(cue);
    return rest;
}

// Positions already taken, in position order, each with its place in the order taken.
using TakenPositions = std::multimap<double, std::size_t>;

// Of the taken positions closer to p than tolerance, the one taken first. Those positions lie side by
// side in position order on both sides of p (a rounded difference grows with the exact one).
std::optional<double> firstTakenNear(const TakenPositions& taken, double p, double tolerance)
{
    const TakenPositions::value_type* first = nullptr;
    const auto near = [&](TakenPositions::const_iterator at) { return std::fabs(at->first - p) < tolerance; };
    const auto consider = [&](TakenPositions::const_iterator at)
    {
        // The place in the order taken decides, not the distance to p.
        if (first == nullptr || at->second < first->second)
            first = &*at;
    };
    // Both scans start here: the first goes up and includes positions equal to p, the second
    // covers those below p.
    const auto above = taken.lower_bound(p);
    for (auto at = above; at != taken.end() && near(at); ++at)
        consider(at);
    // The position before is tested first and stepped to afterwards, so the loop cannot run past
    // the beginning.
    for (auto at = above; at != taken.begin() && near(std::prev(at));)
        consider(--at);
    return first == nullptr ? std::nullopt : std::optional(first->first);
}

// No cue is near another, so none moves, whichever give way: in position order each is at least
// tolerance after the one before it (a later one then lies at least as far).
bool allApart(const Cues& cues, const std::vector<std::size_t>& order, double tolerance)
{
    for (std::size_t at = 1; at < order.size(); ++at)
    {
        const double before = cues[order[at - 1]].position;
        const double after = cues[order[at]].position;
        // A position that is not a number counts as not apart, which leaves the list to the full
        // placement. Lists of no or one cue never get here.
        if (std::isnan(before) || std::isnan(after) || !(std::fabs(after - before) >= tolerance))
            return false;
    }
    return true;
}

// Values below 1 are passed over, and the result is empty when no slot has a value of 1 or more.
// The member pointer lets one loop serve number, executor and page.
std::optional<double> highestAtLeastOne(const std::vector<SequenceSlot>& slots,
                                        std::optional<double> SequenceSlot::*member)
{
    std::optional<double> highest;
    for (const auto& slot : slots)
    {
        const auto& value = slot.*member;
        if (value && *value >= 1.0 && (!highest || *value > *highest))
            highest = *value;
    }
    return highest;
}
} // namespace

// The comparison is strict, and NaN is the same as nothing, not even itself.
bool sameNumber(double a, double b)
{
    return std::fabs(a - b) < sameNumberTolerance;
}

// For example 1.23456 becomes 1234.56, then 1235, then 1.235.
double roundToThousandths(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// The nearest seen number on each side is the closest one on that side (a rounded difference grows
// with the exact one), so comparing with those two gives what comparing with all of them would.
bool repeatsSeenNumber(const std::set<double>& seen, double number)
{
    const auto above = seen.lower_bound(number);
    if (above != seen.end() && sameNumber(*above, number))
        return true;
    return above != seen.begin() && sameNumber(*std::prev(above), number);
}

std::vector<SequenceSlot> slotsFrom(const std::vector<SequenceTrack>& tracks)
{
    std::vector<SequenceSlot> slots;
    slots.reserve(tracks.size());
    // The values are given by position, so their order has to follow the members of SequenceSlot.
    for (const auto& track : tracks)
        slots.push_back({track.guid, track.name, track.num, track.page, track.exec, track.gma3SequenceGUID});
    return slots;
}

// The number is checked before the executor, so a slot that clashes on both reports the number. An
// executor clashes only together with its page: 101 on page 1 and 101 on page 2 can stand side by
// side.
PoolCheck findPoolConflict(const SequenceSlot& slot, const std::vector<SequenceSlot>& slots)
{
    if (slot.num)
        for (const auto& other : slots)
            if (isRival(slot, other) && bothSame(slot.num, other.num))
                return {false, "Cue list number " + describeNumber(*slot.num) + " is already in use by " +
                                   rivalLabel(other)};

    if (slot.page && slot.exec)
        for (const auto& other : slots)
            if (isRival(slot, other) && bothSame(slot.page, other.page) && bothSame(slot.exec, other.exec))
                return {false, "Executor " + describeNumber(*slot.exec) + " on page " +
                                   describeNumber(*slot.page) + " is already in use by " + rivalLabel(other)};

    return {};
}

// Number and executor go one past the highest in use, while the page stays at the highest. Numbers
// 3 and 7, executors 101 and 105 and pages 1 and 2 give 8, 106 and 2. A value that no slot has
// keeps its default.
FreeNumbers nextFreeNumbers(const std::vector<SequenceSlot>& slots)
{
    FreeNumbers free;
    if (const auto num = highestAtLeastOne(slots, &SequenceSlot::num))
        free.num = *num + 1.0;
    if (const auto exec = highestAtLeastOne(slots, &SequenceSlot::exec))
        free.exec = *exec + 1.0;
    if (const auto page = highestAtLeastOne(slots, &SequenceSlot::page))
        free.page = *page;
    return free;
}

// Picks the coarsest step that still fits the gap: between 1 and 5 it gives 2, between 1 and 2 it
// gives 1.1, between 1 and 1.1 it gives 1.01, and between 1 and 1.005 it gives 1.001. Between 1
// and 1.001 nothing fits. The odd limits, such as 0.1001, leave room for rounding in the
// subtraction.
std::optional<double> nextPossibleDotNumber(double previous, double next)
{
    // Equal neighbours are treated as 0.002 apart, so 2 and 2 give 2.001.
    const double n = sameNumber(previous, next) ? next + 0.002 : next;
    const double gap = n - previous;
    // The neighbours descend here, so nothing lies between them in order, and the number goes just
    // below the next one: 5 and 3 give 2.999.
    if (gap <= -0.0101)
        return roundToThousandths(n - 0.001);
    if (gap <= 0.0011)
        return std::nullopt;
    if (gap <= 0.0101)
        return roundToThousandths(previous + 0.001);
    if (gap <= 0.1001)
        return roundToThousandths(previous + 0.01);
    if (gap <= 1.0)
        return roundToThousandths(previous + 0.1);
    // The gap is more than 1, so the next whole number lies above previous and below next: 2.5 and
    // 4 give 3.
    return std::floor(previous) + 1.0;
}

std::optional<double> availableCueNumber(std::optional<double> requested, std::optional<double> previous,
                                         std::optional<double> next)
{
    if (previous && next)
    {
        // The request has to lie strictly between the neighbours. Between 1 and 2 a request for
        // 1.5 is kept, while 5 gives way to 1.1.
        if (requested && *previous < *requested && *requested < *next)
            return roundToThousandths(*requested);
        return nextPossibleDotNumber(*previous, *next);
    }
    if (previous)
    {
        if (requested && *requested > *previous)
            return roundToThousandths(*requested);
        // After the last cue a request that is not higher gives way to the next whole number:
        // after 2.5 that is 3.
        return std::floor(*previous) + 1.0;
    }
    if (next)
    {
        const double wanted = requested.value_or(1.0);
        // A request of zero or less is answered with a number between 0 and the next cue: before 1
        // that is 0.1.
        if (wanted <= 0.0)
            return nextPossibleDotNumber(0.0, *next);
        if (*next > wanted && !sameNumber(*next, wanted))
            return roundToThousandths(wanted);
        // The wanted number is taken or too high, so the one just below the next cue is used:
        // before 1 that is 0.999. Before 0.001 nothing above zero is left.
        const double below = roundToThousandths(*next - 0.001);
        if (below > 0.0)
            return below;
        return std::nullopt;
    }
    // Without neighbours a request stands, rounded, and without a request numbering starts at 1.
    return requested ? roundToThousandths(*requested) : 1.0;
}

// Finds the closest numbered cue on each side in one pass, so the cues may come in any order. A
// cue exactly at the position is neither previous nor next.
Neighbours neighboursAt(const Cues& cues, double position, const std::string& excludeGuid)
{
    Neighbours found;
    for (const auto& cue : cues)
    {
        // Cues without a number cannot bound a new one, so the search looks past them.
        if (!cue.cueNumber || (!excludeGuid.empty() && cue.guid == excludeGuid))
            continue;
        if (cue.position < position && (!found.previous || cue.position > found.previousPosition))
        {
            found.previous = cue.cueNumber;
            found.previousPosition = cue.position;
        }
        else if (cue.position > position && (!found.next || cue.position < found.nextPosition))
        {
            found.next = cue.cueNumber;
            found.nextPosition = cue.position;
        }
    }
    return found;
}

// In position order the first cue with a number owns it and later ones that repeat it are
// references: of cues 1, 2, 1 it is the third. Cues tagged as copies are neither owners nor
// references.
GuidSet cueReferences(const Cues& cues)
{
    GuidSet references;
    std::set<double> seen;
    for (const auto index : positionOrder(cues))
    {
        const auto& cue = cues[index];
        if (!cue.cueNumber || hasTag(cue, "copy"))
            continue;
        const double number = *cue.cueNumber;
        // NaN has no place in the order of a std::set and would break its lookups.
        if (std::isnan(number))
            continue;
        if (repeatsSeenNumber(seen, number))
            references.insert(cue.guid);
        else
            seen.insert(number);
    }
    return references;
}

std::optional<double> availableCueNumberAmong(const Cues& cues, double position,
                                              std::optional<double> requested, const std::string& excludeGuid)
{
    // The excluded cue goes before references are looked for. If it was the first with its number,
    // the next cue that has it becomes the owner and counts in what follows.
    Cues others;
    for (const auto& cue : cues)
        if (excludeGuid.empty() || cue.guid != excludeGuid)
            others.push_back(cue);
    const Cues remaining = withoutReferences(others);

    // Taking an existing number makes the new cue the reference, which only a cue after the one
    // that has it can be: a number held later on gives way to a fitting one, with its notice.
    if (requested && *requested > 0.0)
        for (const auto& cue : remaining)
            if (cue.cueNumber && sameNumber(*cue.cueNumber, *requested) && cue.position <= position)
                return roundToThousandths(*requested);

    // With cues 1, 2 and 3 in order, a request for 3 between the last two is not settled above,
    // because 3 lies later. The neighbours are 2 and 3, and the result is 2.1.
    const auto around = neighboursAt(remaining, position, {});
    return availableCueNumber(requested, around.previous, around.next);
}

// Without a request the number follows from the neighbours alone: between 1 and 2 it is 1.1, and
// on an empty list 1.
std::optional<double> suggestedCueNumber(const Cues& cues, double position)
{
    return availableCueNumberAmong(cues, position, std::nullopt, {});
}

// Numbers the selected cues in position order from start on. With cues 1, 2, 3, 4, the middle two
// selected, start 10 and step 5, they become 10 and 15; the last then reaches the cue after it, as
// 15 is not below 4. Unusable input or an empty selection returns no assignments, only the
// suggested step.
RenumberPlan planRenumber(const Cues& cues, const std::vector<std::string>& guids, double start, double step)
{
    RenumberPlan plan;
    plan.suggestedStep = roundToThousandths(step / 10.0);
    if (!std::isfinite(start) || !std::isfinite(step) || step <= 0.0 || guids.empty())
        return plan;

    const std::unordered_set<std::string> selected(guids.begin(), guids.end());
    const auto references = cueReferences(cues);
    const Cues run = withoutReferences(cues);

    // The nearest unselected numbers around the run: the last one before the first selected cue,
    // and the first one after it, even if further selected cues follow.
    std::optional<double> before;
    std::optional<double> after;
    bool inRange = false;
    std::vector<std::pair<double, double>> renumbered; // old number, new number
    double value = start;
    for (const auto index : positionOrder(run))
    {
        const auto& cue = run[index];
        if (selected.count(cue.guid) == 0)
        {
            if (!cue.cueNumber)
                continue;
            if (!inRange)
                before = cue.cueNumber;
            else if (!after)
                after = cue.cueNumber;
            continue;
        }
        inRange = true;
        // Only the number handed out is rounded, not the running value, so errors do not add up:
        // from 1 in steps of 0.3333 come 1, 1.333 and 1.667.
        const double number = roundToThousandths(value);
        plan.assignments.push_back({cue.guid, number});
        if (cue.cueNumber)
            renumbered.emplace_back(*cue.cueNumber, number);
        value += step;
    }
    if (plan.assignments.empty())
        return plan;

    // Has to happen before references are appended below, since front() and back() must still be
    // the ends of the selected run.
    plan.reachesCueBefore = before && *before >= plan.assignments.front().number;
    plan.reachesCueAfter = after && plan.assignments.back().number >= *after;

    // References follow the cue they repeat, selected or not: when 2 becomes 10, a later cue 2
    // becomes 10 too. A selected reference whose owner was not renumbered keeps its number.
    for (const auto& cue : cues)
    {
        if (!cue.cueNumber || references.count(cue.guid) == 0)
            continue;
        const auto match =
            std::find_if(renumbered.begin(), renumbered.end(),
                         [&cue](const auto& pair) { return sameNumber(pair.first, *cue.cueNumber); });
        if (match != renumbered.end())
            plan.assignments.push_back({cue.guid, match->second});
    }
    return plan;
}

std::vector<DurationFix> chainedDurations(const Cues& cues)
{
    const auto order = positionOrder(cues);
    std::vector<DurationFix> fixes;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list. The last cue
    // has no next one and gets no fix.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
    {
        const auto& cue = cues[order[i]];
        const double gap = cues[order[i + 1]].position - cue.position;
        // Cues at the same position are left alone, as a gap of 0 would give them no length.
        // Differences under 0.0001 count as already right.
        if (gap > 0.0 && std::fabs(cue.duration - gap) >= 0.0001)
            fixes.push_back({cue.guid, gap});
    }
    return fixes;
}

// Keeps only the fixes that shorten. With the next cue 5 later, a length of 8 is cut to 5, while a
// length of 3 stays.
std::vector<DurationFix> trimmedOverlaps(const Cues& cues)
{
    // Every fix carries a GUID from this same list, so at() below always finds it. When GUIDs
    // repeat, the first cue's length is the one compared.
    std::unordered_map<std::string, double> firstDurations;
    for (const auto& cue : cues)
        firstDurations.emplace(cue.guid, cue.duration);
    std::vector<DurationFix> fixes;
    for (const auto& fix : chainedDurations(cues))
        if (firstDurations.at(fix.guid) > fix.duration)
            fixes.push_back(fix);
    return fixes;
}

// Cues without a number are left out. Equal neighbours already break the order, so a list with
// references is not ascending, while an empty list or a single number is.
bool isAscending(const Cues& cues)
{
    Cues numbered;
    for (const auto& cue : cues)
        if (cue.cueNumber)
            numbered.push_back(cue);

    std::optional<double> last;
    for (const auto index : positionOrder(numbered))
    {
        const double number = *numbered[index].cueNumber;
        if (last && !(number > *last))
            return false;
        last = number;
    }
    return true;
}

// Moves cues later until each is minimumGap from the others. With a gap of 1, cues at 0, 0.4 and
// 0.9 end at 0, 1 and 2. The fixes come in the order of placement, not of position.
std::vector<PositionFix> spacedPositions(const Cues& cues, double minimumGap, const GuidSet& yielding)
{
    std::vector<PositionFix> fixes;
    if (!(minimumGap > 0.0) || cues.size() < 2)
        return fixes;
    // Slightly less than the gap, so that a cue put exactly one gap after another does not clash
    // with it through rounding.
    const double tolerance = minimumGap - 1e-9;

    const auto order = positionOrder(cues);
    if (allApart(cues, order, tolerance))
        return fixes;
    std::vector<bool> yields(cues.size());
    for (std::size_t index = 0; index < cues.size(); ++index)
        yields[index] = yielding.count(cues[index].guid) != 0;
    // Cues that do not yield are placed first and so claim their positions, then the yielding
    // ones. With a gap of 1, a yielding cue at 0 and another at 0.5, the second stays and the
    // first moves to 1.5.
    std::vector<std::size_t> placement;
    placement.reserve(cues.size());
    for (const bool yielder : {false, true})
        for (const auto index : order)
            if (yields[index] == yielder)
                placement.push_back(index);

    TakenPositions taken;
    std::size_t takenCount = 0;
    for (const auto index : placement)
    {
        const auto& cue = cues[index];
        double p = cue.position;
        // Each move goes forward past the clashing position, so no taken position clashes twice.
        // One attempt per taken position is therefore enough, plus one to find that nothing
        // clashes any more.
        for (std::size_t attempt = 0; attempt <= takenCount; ++attempt)
        {
            const auto clash = firstTakenNear(taken, p, tolerance);
            if (!clash)
                break;
            p = *clash + minimumGap;
        }
        // Nothing is near a position that is not a number, nor is it near anything.
        if (!std::isnan(p))
            taken.emplace(p, takenCount);
        ++takenCount;
        // Cues that stayed where they were get no fix.
        if (std::fabs(p - cue.position) > 1e-9)
            fixes.push_back({cue.guid, p});
    }
    return fixes;
}
} // namespace tvrn::numbering
