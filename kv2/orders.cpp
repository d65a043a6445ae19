// Orders of the current ship: course, formation following, speed and turret assignment.
#include "kv2/orders.h"

#include "kv2/status.h"
#include "platform/basic_io.h"
#include "platform/keyboard.h"

namespace kv {

bool followingMakesCircle(const Game& g, int current, int leader) {
    int j = leader;
    for (int steps = 0; g.ships.valid(j); ++steps) {
        const int next = g.ships[j].leader;
        if (next == 0) return false;
        if (next == current) return true;
        // The chain has visited more ships than there are: it runs round a circle of its own.
        if (steps >= g.ships.count) return true;
        j = next;
    }
    // A leader number that names no ship ends the chain.
    return false;
}

void courseOrder(Game& g) {
    Ship& s = g.ships[g.state.currentShip];
    if (s.maxTurn < 0) {
        platform::printLine(g.con, "Rudder jammed " + rudderJamName(s.maxTurn));
        return;
    }
    for (;;) {
        const std::string answer = platform::askText(g.con, "Enter ordered course: ");
        if (answer.empty()) return;
        if (answer[0] == 'F' || answer[0] == 'f') {
            followOrder(g);
            return;
        }
        // A course is a compass bearing from 0 up to (not including) 360; others are asked again.
        const float c = platform::numberAtStart(answer);
        if (c < 0 || c >= 360) continue;
        s.orderedCourse = c;
        panelRefresh(g);
        return;
    }
}

void followOrder(Game& g) {
    const int current = g.state.currentShip;
    Ship& s = g.ships[current];
    const std::string answer = platform::askText(g.con, "Enter ship to follow: ");
    if (answer.empty()) {
        s.leader = 0;
        panelRefresh(g);
        return;
    }
    // The leader: the first ship afloat of the same side, not this ship, named by the answer.
    int k = 0;
    for (int i = 1; i <= g.ships.count && k == 0; ++i) {
        const Ship& t = g.ships[i];
        if (i != current && t.flotation != 0 && t.side == s.side && namePrefixMatches(t.name, answer)) k = i;
    }
    if (k == 0) {
        platform::printLine(g.con, "Not a valid ship to follow");
        return;
    }
    // A ship leads at most one follower.
    for (int m = 1; m <= g.ships.count; ++m) {
        if (m != current && g.ships[m].leader == k) {
            platform::printLine(g.con, g.ships[k].name + " already being followed by " + g.ships[m].name);
            return;
        }
    }
    if (followingMakesCircle(g, current, k)) {
        platform::printLine(g.con, "Following " + g.ships[k].name + " results in circle formation!");
        return;
    }
    s.leader = static_cast<int16_t>(k);
    // The distance is typed in yards; nothing, or no positive number, keeps 500 yards astern.
    const float d = platform::numberAtStart(platform::askText(g.con, "Enter following distance (yards): "));
    s.followDistance = d > 0 ? d / 2000 : 0.25f;
    panelRefresh(g);
}

void speedOrder(Game& g) {
    Ship& s = g.ships[g.state.currentShip];
    const std::string answer = platform::askText(g.con, "Enter ordered speed: ");
    if (answer.empty()) return;
    float v = platform::numberAtStart(answer);
    if (v < 0) v = 0;
    if (v > s.maxSpeed) v = s.maxSpeed;
    s.orderedSpeed = v;
    panelRefresh(g);
}

std::string turretAssignmentKey(Game& g) {
    platform::printLine(g.con, "Press arrow key for turrets to assign:");
    std::string key;
    do key = platform::readKey(g.con);
    while (key == " ");
    return key;
}

}  // namespace kv
