#pragma once
// How an interactive host spends the keyboard polls that find no key. The editor counts its
// blinking in polls, so each idle poll should cost about a millisecond; waking the process
// a thousand times a second for that costs more than the editor itself. The host therefore
// takes idle polls in groups: it sleeps once for the whole group's time and lets the other
// polls of the group through at once, which keeps the blink's pace at a quarter of the wake-ups.

namespace orbelune::host {

class IdlePacing {
  public:
    static constexpr int Skip = -1;  // return at once: no wait, no look at the events
    static constexpr int PollsPerWake = 8;
    static constexpr int MillisecondsPerPoll = 1;

    // The wait, in milliseconds, for this poll: 0 when a key is waiting, Skip or the group's time.
    int Next(bool idle) {
        if (!idle) {
            skipped_ = 0;
            return 0;
        }
        if (++skipped_ < PollsPerWake) return Skip;
        skipped_ = 0;
        return PollsPerWake * MillisecondsPerPoll;
    }

  private:
    int skipped_ = 0;
};

}  // namespace orbelune::host
