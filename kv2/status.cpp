// The status display: map frame and map, the ship's panel and the message window.
#include "kv2/status.h"

#include <cmath>
#include <cstdlib>

#include "kv2/handling/grounding.h"
#include "kv2/kv2proc/tactical_map.h"
#include "platform/basic_io.h"
#include "platform/screen.h"

namespace kv {

namespace {

constexpr int kPanelLeft = 54;
constexpr int kPanelRight = 80;

// Prints text at a row and column of the panel.
void at(Game& g, int row, int col, std::string_view text) {
    platform::locate(g.con.screen, row, col);
    platform::print(g.con, text);
}

// Prints a value through a format pattern at a row and column.
void atUsing(Game& g, int row, int col, std::string_view pattern, double value) {
    platform::locate(g.con.screen, row, col);
    platform::printUsing(g.con, pattern, {value});
}

// The first `n` characters of a text.
std::string firstChars(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// Rows 1 to 7: name, clock, visibility or ship count, leader, damage, flotation, course and
// speed with their orders, turning, top speed and radar. Each row is blanked first, so that
// nothing of an earlier refresh remains.
void headerRows(Game& g, const Ship& s) {
    platform::Display& d = g.con.screen;
    for (int row = 1; row <= 7; ++row) platform::blankRow(d, row, kPanelLeft, kPanelRight);

    at(g, 1, kPanelLeft, firstChars(s.name, 17));
    atUsing(g, 1, 72, "Time ###", g.state.gameTime);

    atUsing(g, 2, 72, "Vis ##.#", g.state.visibility);
    if (g.state.vsComputer == 0 && (s.side == 0 || s.side == 1)) {
        // The side's name stops short of the clock column.
        const std::string& side = g.state.sideNames[s.side == 0 ? 0 : 1];
        at(g, 2, kPanelLeft, firstChars(side, 72 - kPanelLeft));
    }
    if (s.shipCount > 1) atUsing(g, 2, 72, "## ships", s.shipCount);

    gameColour(g, 14);
    if (s.leader > 0 && g.ships.valid(s.leader))
        at(g, 3, kPanelLeft, "Following " + firstChars(g.ships[s.leader].name, 12));
    else
        at(g, 3, kPanelLeft, std::string(25, ' '));
    gameColour(g, 7);

    atUsing(g, 4, kPanelLeft, "Damage ###%", s.damage);
    if (s.flotation < 100)
        atUsing(g, 4, 68, "Flot ##.#", s.flotation);
    else
        at(g, 4, 68, "Aground");

    atUsing(g, 5, kPanelLeft, "C ###", s.course);
    if (s.orderedCourse != s.course) {
        gameColour(g, 14);
        platform::printUsing(g.con, " (###)", {s.orderedCourse});
        gameColour(g, 7);
    }
    atUsing(g, 5, 68, "S ##.#", s.speed);
    if (s.orderedSpeed != s.speed) {
        gameColour(g, 14);
        platform::printUsing(g.con, " (##.#)", {s.orderedSpeed});
        gameColour(g, 7);
    }

    if (s.maxTurn >= 0) {
        // The turn a ship can make falls with the square root of its speed below 30 knots.
        const float turn = std::floor(s.maxTurn * std::sqrt(std::max(s.speed, 0.0f) / 30.0f) + 0.5f);
        at(g, 6, kPanelLeft, "Max Turn" + platform::plainNumber(turn));
    } else {
        at(g, 6, kPanelLeft, "Rud Jam " + rudderJamName(s.maxTurn));
    }
    atUsing(g, 6, 68, "Max Spd ##.#", s.maxSpeed);

    if (s.radar < 0)
        at(g, 7, kPanelLeft, "Bridge destroyed");
    else if (s.radar > 2)
        at(g, 7, kPanelLeft, "Radar operational");
}

// The gun group lines and the torpedo line from row 10 down, with their heading when any
// was written. Returns the row after the last line written (10 when none).
int armamentRows(Game& g, const Ship& s) {
    int row = 10;
    for (int grp = Fwd; grp <= Port; ++grp) {
        const GunGroup& gg = s.group(grp);
        if (gg.turrets == 0) continue;
        platform::locate(g.con.screen, row, kPanelLeft);
        platform::printUsing(g.con, "\\  \\   ##  ##.#'' #####",
                             {groupName(grp), std::fabs(gg.turrets), gg.caliber, static_cast<double>(gg.ammo)});
        // An assigned group is marked between its name and its turret count.
        if (s.assignedTarget[static_cast<size_t>(grp)] > 0) at(g, row, 59, "*");
        ++row;
    }
    const TorpedoFit& t = s.torpedoes;
    if (t.torpedoMounts > 0) {
        platform::locate(g.con.screen, row, kPanelLeft);
        platform::printUsing(g.con, "Torp   ##    ##'' ## (##)",
                             {t.torpedoMounts, t.torpedoDiameter, t.torpedoesLoaded, t.reloads});
        ++row;
    }
    if (row > 10) at(g, 9, 59, "Mounts Size   Ammo");
    return row;
}

}  // namespace

std::string rudderJamName(float maxTurn) {
    if (maxTurn == -1) return "Right";
    if (maxTurn == -2) return "Left";
    return {};
}

void clearPanel(Game& g, int firstRow) {
    platform::Display& d = g.con.screen;
    for (int row = firstRow; row <= panelLastRow(g); ++row) platform::blankRow(d, row, kPanelLeft, kPanelRight);
    platform::setTextWindow(d, messageTop(g), messageBottom(g));
}

void panelRefresh(Game& g) {
    platform::Display& d = g.con.screen;
    clearPanel(g, 9);
    platform::fullTextWindow(d);
    gameColour(g, 7);
    if (g.ships.valid(g.state.currentShip)) {
        const Ship& s = g.ships[g.state.currentShip];
        headerRows(g, s);
        const int next = armamentRows(g, s);
        // A ship near a shoal is warned of the soundings below its armament.
        switch (soundingLevel(g, g.state.currentShip)) {
        case Sounding::Yellow:
            gameColour(g, 14);
            at(g, next + 1, kPanelLeft, "Yellow Sounding");
            break;
        case Sounding::Red:
            gameColour(g, 12);
            at(g, next + 1, kPanelLeft, "Red Sounding");
            break;
        case Sounding::None:
            break;
        }
        gameColour(g, 7);
    }
    platform::setTextWindow(d, messageTop(g), messageBottom(g));
    platform::clearWindow(d);
}

void fullRedraw(Game& g) {
    platform::Display& d = g.con.screen;
    platform::clearScreen(d);
    std::string& pending = g.state.pendingKey;
    if (pending == "S" || pending == "s") pending.clear();
    if (g.state.graphicsMode == 6) {
        // The full-screen map comes first; leaving it brings back the ordinary screen.
        drawMap(g);
        if (g.state.graphicsMode == 6) g.state.graphicsMode = 1;
        platform::clearScreen(d);
    }
    drawMapFrame(g);
    drawMap(g);
    panelRefresh(g);
}

}  // namespace kv
