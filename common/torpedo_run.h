// A salvo of torpedoes in the water, and the running-torpedo table of 100 rows.
#pragma once

#include <array>

namespace kv {

constexpr int kMaxTorpedoRuns = 100;

struct TorpedoRun {
    float runSpeed = 0;       // knots
    float runTarget = 0;      // ship number aimed at
    float runCourse = 0;      // degrees (not normalised when typed by the player)
    float endTime = 0;        // game minute at which the run ends
    float countDiameter = 0;  // whole part: torpedoes running; fraction x 100: diameter in inches
    float runX = 0;           // present position, map miles
    float runY = 0;
    float launchTime = 0;     // game minute of launch
    float spreadAngle = 0;    // degrees between adjacent torpedoes
    float targetRange = 0;    // map miles from the salvo to its target
    float targetBearing = 0;  // bearing from the target to the salvo
    float wakesSighted = 0;   // 1 once the target's side has seen the wakes
    float missDistance = 0;   // lateral miss distance at closest approach, map miles
    float timeToTarget = 0;   // minutes until the salvo passes the target; negative once past
    float runWarhead = 0;     // pounds
};

// Rows 1..100; row 0 is unused. A row is in use while its countDiameter is above 1.
using TorpedoTable = std::array<TorpedoRun, kMaxTorpedoRuns + 1>;

}  // namespace kv
