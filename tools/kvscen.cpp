// kvscen: compiles readable scenario sources (.scn) into scenario files (.kv2) and checks and copies
// hand-written land files (.lnd), with the ship classes taken from the ship-class table.
//
//   kvscen --classes FILE [--land-dir DIR] [--out DIR] [--check] SOURCE...
//
// Every fault is reported as one line "file:line: message"; nothing is written when there is one.
// Without --out (or with --check) the sources are only checked.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/land.h"
#include "common/scenario_file.h"
#include "common/ship.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Small text helpers

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The whole text is one finite number.
bool parseNumber(const std::string& text, double& value) {
    std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// Collected faults, each "file:line: message".
struct Report {
    std::vector<std::string> errors;
    void add(const std::string& file, int line, const std::string& message) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + message);
    }
};

std::string fmtNumber(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// ---------------------------------------------------------------------------------------------
// The ship-class table: one row per ship version, with a header row of column names.

// SDAT field widths: every value must fit the ship database's fixed-position text.
struct Column {
    const char* name;
    int width;  // 0: free text
};

const char* const kGunFields[] = {"Turrets",    "GunsPerTurret",   "RateOfFire",     "Ammo",
                                  "Caliber",    "Range",           "TurretSideArmor", "TurretTopArmor",
                                  "LeftArc",    "RightArc",        "ShellWeight",    "BarrelLength"};
const int kGunWidths[] = {1, 1, 4, 4, 4, 4, 4, 4, 3, 3, 4, 2};
const char* const kBlocks[] = {"fwd", "aft", "port", "stbd"};

std::vector<Column> hullColumns() {
    return {{"length", 5},   {"beam", 5},     {"belt", 4},  {"deck", 3},        {"flotation", 4},
            {"maxTurn", 3},  {"maxSpeed", 4}, {"radar", 3}, {"damageFactor", 5}};
}

std::vector<Column> torpedoColumns() {
    return {{"torpedoMounts", 2}, {"tubesPerMount", 1}, {"torpedoes", 2}, {"torpedoDiameter", 2},
            {"warhead", 4},       {"lowSpeed", 4},      {"lowEndurance", 2}, {"medSpeed", 4},
            {"medEndurance", 2},  {"highSpeed", 4},     {"highEndurance", 2}};
}

struct ClassRow {
    int line = 0;
    std::string name, ctry, cls, comp, mod, source;
    std::map<std::string, double> v;  // every numeric column by name
    double num(const std::string& key) const {
        auto it = v.find(key);
        return it == v.end() ? 0.0 : it->second;
    }
};

struct ClassTable {
    std::string file;
    std::vector<ClassRow> rows;
};

const std::set<std::string> kCountries = {"US", "GB", "AU", "G", "I", "F", "J", "CN"};
const std::set<std::string> kClasses = {"BB", "BC", "BM", "CA", "CL", "DD", "DE", "ML", "MS", "PG", "PR"};

// The editor's damage-factor estimate by type: battleship for capital ships and monitors,
// cruiser for cruisers, destroyer for everything smaller.
double damageFactorEstimate(const std::string& cls, double displacement) {
    if (cls == "BB" || cls == "BC" || cls == "BM") return std::pow(55000.0 / displacement, 1.5);
    if (cls == "CA" || cls == "CL") return 300000.0 / displacement;
    return 25000.0 / std::pow(displacement, 0.7);
}

// Flotation: the hull's reserve against flooding, about one per average torpedo hit it survives,
// (displacement ^ 2/3) / 130, raised by a quarter for a torpedo protection system.
double flotationEstimate(double displacement) { return std::pow(displacement, 2.0 / 3.0) / 130.0; }

void checkClassRow(const ClassTable& t, const ClassRow& r, Report& rep) {
    auto err = [&](const std::string& m) { rep.add(t.file, r.line, r.name + ": " + m); };
    if (r.name.empty() || r.name.size() > 20) err("NAME must have 1 to 20 characters");
    if (!kCountries.count(r.ctry)) err("unknown country code \"" + r.ctry + "\"");
    if (!kClasses.count(r.cls)) err("unknown class code \"" + r.cls + "\"");
    if (r.comp.empty() || r.comp.size() > 8) err("COMP must have 1 to 8 characters");
    if (r.mod.size() > 8) err("MOD must have at most 8 characters");
    if (r.source.empty()) err("SOURCE is empty");
    double disp = r.num("displacement"), tac = r.num("tacticalDiameter"), spd = r.num("turnSpeed");
    if (disp <= 100 || disp >= 100000) {
        err("displacement must lie between 100 and 100000 tons");
        return;
    }
    if (tac <= 0 || spd <= 0) {
        err("tacticalDiameter and turnSpeed must be above 0");
        return;
    }
    double df = damageFactorEstimate(r.cls, disp);
    if (std::fabs(r.num("damageFactor") - df) > (df < 100 ? 0.0051 : 0.051))
        err("damageFactor " + fmtNumber(r.num("damageFactor")) + " is not the estimate " + fmtNumber(df) +
            " for its type and displacement");
    double turn = std::sqrt(spd) / tac * 20921.0;
    if (std::fabs(r.num("maxTurn") - turn) > 0.51)
        err("maxTurn " + fmtNumber(r.num("maxTurn")) + " is not sqrt(turnSpeed) / tacticalDiameter * 20921 = " +
            fmtNumber(turn));
    double flot = flotationEstimate(disp), f = r.num("flotation");
    if (std::fabs(f - flot) > 0.051 && std::fabs(f - 1.25 * flot) > 0.051)
        err("flotation " + fmtNumber(f) + " is neither " + fmtNumber(flot) + " nor, with torpedo protection, " +
            fmtNumber(1.25 * flot));
    if (r.num("maxSpeed") <= 0) err("maxSpeed must be above 0");
    for (int b = 0; b < 4; ++b) {
        std::string p = kBlocks[b];
        double turrets = r.num(p + "Turrets");
        if (turrets < 0 || turrets != std::floor(turrets)) err(p + "Turrets must be a whole number of 0 or more");
        if (turrets == 0) continue;
        if (r.num(p + "GunsPerTurret") < 1) err(p + "GunsPerTurret must be at least 1");
        if (r.num(p + "RateOfFire") <= 0) err(p + "RateOfFire must be above 0");
        if (r.num(p + "Caliber") <= 0 || r.num(p + "Range") <= 0 || r.num(p + "ShellWeight") <= 0 ||
            r.num(p + "BarrelLength") <= 0)
            err(p + " guns need a calibre, range, shell weight and barrel length");
        double left = r.num(p + "LeftArc"), right = r.num(p + "RightArc");
        if (left < 0 || left > 360 || right < 0 || right > 360) err(p + " train limits must lie in 0..360");
        // The forward group's arc passes through the bow; the others are arcs from left to right.
        if (b == 0 ? !(left > right) : !(left < right))
            err(p + " train limits " + fmtNumber(left) + "/" + fmtNumber(right) +
                (b == 0 ? " do not pass through the bow (left above right)" : " must have left below right"));
    }
    double mounts = r.num("torpedoMounts"), tubes = r.num("tubesPerMount"), total = r.num("torpedoes");
    if (mounts > 0) {
        if (tubes < 1) err("tubesPerMount must be at least 1");
        if (total < mounts * tubes) err("torpedoes must be at least torpedoMounts x tubesPerMount");
        if (r.num("torpedoDiameter") <= 0 || r.num("warhead") <= 0 || r.num("lowSpeed") <= 0 ||
            r.num("lowEndurance") <= 0)
            err("torpedoes need a diameter, a warhead and at least the low speed setting");
        const char* settings[][2] = {{"lowSpeed", "lowEndurance"}, {"medSpeed", "medEndurance"},
                                     {"highSpeed", "highEndurance"}};
        for (auto& s : settings)
            if ((r.num(s[0]) > 0) != (r.num(s[1]) > 0)) err(std::string(s[0]) + " and its endurance go together");
    } else if (tubes != 0 || total != 0) {
        err("a ship without torpedo mounts carries no tubes or torpedoes");
    }
}

bool loadClasses(const std::string& path, ClassTable& t, Report& rep) {
    t.file = path;
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        rep.add(path, 0, "cannot be read");
        return false;
    }
    if (lines.empty()) {
        rep.add(path, 1, "no header row");
        return false;
    }
    std::vector<std::string> header = split(lines[0], '\t');
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < header.size(); ++i) index[trim(header[i])] = i;
    std::vector<Column> numeric = hullColumns();
    for (int b = 0; b < 4; ++b)
        for (int f = 0; f < 12; ++f)
            numeric.push_back({nullptr, kGunWidths[f]});
    std::vector<std::string> numericNames;
    for (const Column& c : hullColumns()) numericNames.push_back(c.name);
    for (int b = 0; b < 4; ++b)
        for (int f = 0; f < 12; ++f) numericNames.push_back(std::string(kBlocks[b]) + kGunFields[f]);
    std::vector<Column> torp = torpedoColumns();
    for (const Column& c : torp) {
        numeric.push_back(c);
        numericNames.push_back(c.name);
    }
    for (const char* extra : {"displacement", "tacticalDiameter", "turnSpeed"}) {
        numeric.push_back({extra, 0});
        numericNames.push_back(extra);
    }
    bool ok = true;
    for (const char* key : {"NAME", "CTRY", "CLASS", "COMP", "MOD", "SOURCE"})
        if (!index.count(key)) rep.add(path, 1, std::string("missing column ") + key), ok = false;
    for (const std::string& key : numericNames)
        if (!index.count(key)) rep.add(path, 1, "missing column " + key), ok = false;
    if (!ok) return false;

    std::set<std::string> versions;
    for (size_t li = 1; li < lines.size(); ++li) {
        if (trim(lines[li]).empty()) continue;
        std::vector<std::string> cells = split(lines[li], '\t');
        ClassRow r;
        r.line = static_cast<int>(li + 1);
        if (cells.size() != header.size()) {
            rep.add(path, r.line, "has " + std::to_string(cells.size()) + " columns, the header " +
                                      std::to_string(header.size()));
            continue;
        }
        auto cell = [&](const std::string& key) { return trim(cells[index[key]]); };
        r.name = cell("NAME");
        r.ctry = cell("CTRY");
        r.cls = cell("CLASS");
        r.comp = cell("COMP");
        r.mod = cell("MOD");
        r.source = cell("SOURCE");
        bool rowOk = true;
        for (size_t k = 0; k < numericNames.size(); ++k) {
            std::string text = cell(numericNames[k]);
            double value = 0;
            if (!parseNumber(text, value)) {
                rep.add(path, r.line, r.name + ": " + numericNames[k] + " \"" + text + "\" is not a number");
                rowOk = false;
                continue;
            }
            int width = numeric[k].width;
            if (width > 0 && static_cast<int>(text.size()) > width) {
                rep.add(path, r.line, r.name + ": " + numericNames[k] + " \"" + text + "\" is wider than its " +
                                          std::to_string(width) + " characters");
                rowOk = false;
            }
            r.v[numericNames[k]] = value;
        }
        std::string key = r.ctry + "|" + r.cls + "|" + r.name + "|" + r.comp;
        if (!versions.insert(key).second)
            rep.add(path, r.line, r.name + ": a second version of " + r.ctry + " " + r.cls + " completed " + r.comp),
                rowOk = false;
        if (rowOk) checkClassRow(t, r, rep);
        t.rows.push_back(r);
    }
    return true;
}

// A class reference: [CTRY:]NAME [(COMP)].
const ClassRow* findClass(const ClassTable& t, const std::string& ref, std::string& why) {
    std::string text = trim(ref), ctry, comp;
    size_t colon = text.find(':');
    if (colon != std::string::npos && colon <= 2) {
        ctry = trim(text.substr(0, colon));
        text = trim(text.substr(colon + 1));
    }
    if (!text.empty() && text.back() == ')') {
        size_t open = text.rfind('(');
        if (open != std::string::npos) {
            comp = trim(text.substr(open + 1, text.size() - open - 2));
            text = trim(text.substr(0, open));
        }
    }
    std::vector<const ClassRow*> found;
    for (const ClassRow& r : t.rows)
        if (lower(r.name) == lower(text) && (ctry.empty() || r.ctry == ctry) && (comp.empty() || r.comp == comp))
            found.push_back(&r);
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        why = "no ship class \"" + trim(ref) + "\" in " + t.file;
    } else {
        why = "ship class \"" + trim(ref) + "\" has several versions:";
        for (const ClassRow* r : found) why += " " + r->ctry + ":" + r->name + " (" + r->comp + ")";
    }
    return nullptr;
}

// One ship of the class, as the ship database fills it: gun blocks Forward, Aft, Port and
// Starboard go to groups Fwd, Aft, Port and Stbd; the torpedo fit loads every tube and keeps
// the rest of the torpedoes as reloads, reloaded at 0.08.
kv::Ship shipFromClass(const ClassRow& r) {
    kv::Ship s;
    s.length = static_cast<float>(r.num("length"));
    s.beam = static_cast<float>(r.num("beam"));
    s.belt = static_cast<float>(r.num("belt"));
    s.deck = static_cast<float>(r.num("deck"));
    s.flotation = static_cast<float>(r.num("flotation"));
    s.maxTurn = static_cast<float>(r.num("maxTurn"));
    s.maxSpeed = static_cast<float>(r.num("maxSpeed"));
    s.radar = static_cast<float>(r.num("radar"));
    s.damageFactor = static_cast<float>(r.num("damageFactor"));
    s.shipCount = 1;
    const int groupOfBlock[4] = {kv::Fwd, kv::Aft, kv::Port, kv::Stbd};
    for (int b = 0; b < 4; ++b) {
        std::string p = kBlocks[b];
        auto f = [&](const char* field) { return static_cast<float>(r.num(p + field)); };
        kv::GunGroup& g = s.group(groupOfBlock[b]);
        g.turrets = f("Turrets");
        g.gunsPerTurret = f("GunsPerTurret");
        g.rateOfFire = f("RateOfFire");
        g.ammo = static_cast<int16_t>(r.num(p + "Ammo"));
        g.caliber = f("Caliber");
        g.range = f("Range");
        g.turretSideArmor = f("TurretSideArmor");
        g.turretTopArmor = f("TurretTopArmor");
        g.leftArc = f("LeftArc");
        g.rightArc = f("RightArc");
        g.effectiveTurrets = g.turrets;
        g.shellWeight = f("ShellWeight");
        g.barrelLength = f("BarrelLength");
    }
    kv::TorpedoFit& t = s.torpedoes;
    auto n = [&](const char* key) { return static_cast<float>(r.num(key)); };
    t.torpedoMounts = n("torpedoMounts");
    t.tubesPerMount = n("tubesPerMount");
    t.torpedoesLoaded = t.torpedoMounts * t.tubesPerMount;
    t.reloads = n("torpedoes") - t.torpedoesLoaded;
    t.torpedoDiameter = n("torpedoDiameter");
    t.warhead = n("warhead");
    t.reloadRate = t.torpedoMounts > 0 ? 0.08f : 0.0f;
    t.lowSpeed = n("lowSpeed");
    t.lowEndurance = n("lowEndurance");
    t.medSpeed = n("medSpeed");
    t.medEndurance = n("medEndurance");
    t.highSpeed = n("highSpeed");
    t.highEndurance = n("highEndurance");
    return s;
}

// ---------------------------------------------------------------------------------------------
// Land files: pairs (x, y) of an outline closed by a pair whose x is 99, then triples
// (x, y, radius squared) of the shoals around it closed by a triple whose third value is 0.
// Lines beginning with '#' are notes for the reader; the copy leaves them out.

constexpr double kMapLimit = 99.0;  // |x| and |y| of ships and land stay below the marker value
// The map fills the land from each shoal's centre. A pixel of the coarsest map (scale 50 on the
// CGA map area) is 0.58 miles high, so a centre nearer its coast than this may fall on the
// coastline or outside it, and the fill then floods the sea.
constexpr double kFillMargin = 0.9;

struct LandItem {
    double value;
    int line;
};

struct LandSource {
    std::string file;
    std::vector<std::vector<std::pair<double, double>>> outlines;
    int points = 0;  // pairs, markers included
    int shoals = 0;
    struct Circle {
        double x, y, radiusSquared;
    };
    std::vector<Circle> circles;
    std::vector<std::string> dataLines;  // the file without notes
};

bool insidePolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        double xi = poly[i].first, yi = poly[i].second, xj = poly[j].first, yj = poly[j].second;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The distance from (x, y) to the nearest edge of a closed outline.
double distanceToCoast(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    double best = HUGE_VAL;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double ax = poly[j].first, ay = poly[j].second;
        const double dx = poly[i].first - ax, dy = poly[i].second - ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

bool checkLand(const std::string& path, LandSource& land, Report& rep) {
    land.file = path;
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        rep.add(path, 0, "cannot be read");
        return false;
    }
    size_t before = rep.errors.size();
    std::vector<LandItem> items;
    for (size_t li = 0; li < lines.size(); ++li) {
        std::string t = trim(lines[li]);
        if (t.empty() || t[0] == '#') continue;
        land.dataLines.push_back(t);
        for (const std::string& part : split(t, ',')) {
            double v = 0;
            if (!parseNumber(part, v)) {
                rep.add(path, static_cast<int>(li + 1), "\"" + trim(part) + "\" is not a number");
                continue;
            }
            items.push_back({v, static_cast<int>(li + 1)});
        }
    }
    std::vector<std::pair<double, double>> outline;
    struct PendingShoal {
        double x, y;
        int line;
        int outline;  // index of the outline the shoal follows, -1 none
    };
    std::vector<PendingShoal> shoals;
    size_t i = 0;
    bool pairs = true;
    int lastLine = lines.empty() ? 1 : static_cast<int>(lines.size());
    while (i < items.size()) {
        if (pairs) {
            if (i + 2 > items.size()) {
                rep.add(path, items[i].line, "the file ends inside a pair");
                break;
            }
            double x = items[i].value, y = items[i + 1].value;
            int line = items[i].line;
            i += 2;
            ++land.points;
            if (x == kMapLimit) {
                if (outline.empty())
                    rep.add(path, line, "a 99 marker must close an outline of points");
                else if (outline.size() < 3)
                    rep.add(path, line, "an outline needs at least 3 points");
                if (!outline.empty()) land.outlines.push_back(outline);
                outline.clear();
                pairs = false;
            } else if (std::fabs(x) >= kMapLimit || std::fabs(y) >= kMapLimit) {
                rep.add(path, line, "point (" + fmtNumber(x) + ", " + fmtNumber(y) +
                                        ") lies outside the map (|x| and |y| below 99)");
            } else {
                outline.push_back({x, y});
            }
        } else {
            if (i + 3 > items.size()) {
                rep.add(path, items[i].line, "the file ends inside a triple");
                break;
            }
            double x = items[i].value, y = items[i + 1].value, c = items[i + 2].value;
            int line = items[i].line;
            i += 3;
            if (c == 0) {
                pairs = true;
            } else if (c < 0) {
                rep.add(path, line, "a shoal's radius squared must be above 0");
            } else {
                ++land.shoals;
                shoals.push_back({x, y, line, static_cast<int>(land.outlines.size()) - 1});
                land.circles.push_back({x, y, c});
            }
        }
    }
    if (!outline.empty()) rep.add(path, lastLine, "the last outline is not closed by a 99 marker");
    if (land.points > kv::kMaxLandPoints)
        rep.add(path, lastLine, std::to_string(land.points) + " points (markers included), more than the " +
                                    std::to_string(kv::kMaxLandPoints) + " a land map holds");
    if (land.shoals > kv::kMaxShoals)
        rep.add(path, lastLine, std::to_string(land.shoals) + " shoals, more than the " +
                                    std::to_string(kv::kMaxShoals) + " a land map holds");
    if (land.outlines.empty()) rep.add(path, lastLine, "no outline");
    // The land is filled from each shoal's centre, so the centre must lie well inside the
    // outline it follows.
    for (const PendingShoal& s : shoals) {
        const std::string centre = "shoal centre (" + fmtNumber(s.x) + ", " + fmtNumber(s.y) + ")";
        bool in = false;
        for (const auto& o : land.outlines) in = in || insidePolygon(o, s.x, s.y);
        const auto* own = s.outline >= 0 ? &land.outlines[static_cast<size_t>(s.outline)] : nullptr;
        if (!in) {
            rep.add(path, s.line, centre + " is not inside an outline");
        } else if (!own || !insidePolygon(*own, s.x, s.y)) {
            rep.add(path, s.line, centre + " is not inside the outline it follows");
        } else if (double d = distanceToCoast(*own, s.x, s.y); d < kFillMargin) {
            std::ostringstream o;
            o.setf(std::ios::fixed);
            o.precision(2);
            o << " lies " << d << " miles from its coast, less than the " << kFillMargin
              << " the land fill needs";
            rep.add(path, s.line, centre + o.str());
        }
    }
    return rep.errors.size() == before;
}

// ---------------------------------------------------------------------------------------------
// Scenario sources

struct Entry {
    int line = 0;
    std::string name, classRef, leaderName;
    const ClassRow* cls = nullptr;
    double count = 1, side = 0, x = 0, y = 0, course = 0, speed = 0, yards = 0;
    bool onStation = false, courseOfLeader = false, speedOfLeader = false;
    std::string magazines;  // groups vulnerable to magazine explosions: letters of F, A, S, P
    int leader = -1;        // index into the entries, -1 none
};

struct Scenario {
    std::string file, base;
    std::map<std::string, std::string> header;
    std::map<std::string, int> headerLine;
    std::vector<Entry> entries;
};

const char* const kHeaderKeys[] = {"title", "date", "source", "visibility", "land"};

bool parseScenario(const std::string& path, const ClassTable& classes, Scenario& sc, Report& rep) {
    sc.file = path;
    sc.base = fs::path(path).stem().string();
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        rep.add(path, 0, "cannot be read");
        return false;
    }
    size_t before = rep.errors.size();
    bool inShips = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        int ln = static_cast<int>(li + 1);
        std::string t = trim(lines[li]);
        if (t.empty() || t[0] == '#') continue;
        if (!inShips) {
            if (t == "ships") {
                inShips = true;
                continue;
            }
            size_t sp = t.find_first_of(" \t");
            std::string key = lower(t.substr(0, sp)), value = sp == std::string::npos ? "" : trim(t.substr(sp));
            if (key == "note") {
                sc.header["note"] += value + "\n";
                continue;
            }
            bool known = false;
            for (const char* k : kHeaderKeys) known = known || key == k;
            if (!known) {
                rep.add(path, ln, "unknown header line \"" + key + "\" (title, date, source, visibility, land, note, ships)");
                continue;
            }
            if (sc.header.count(key)) rep.add(path, ln, "second \"" + key + "\" line");
            sc.header[key] = value;
            sc.headerLine[key] = ln;
            continue;
        }
        std::vector<std::string> f = split(t, '|');
        for (std::string& s : f) s = trim(s);
        if (f.size() < 10 || f.size() > 11) {
            rep.add(path, ln, "a ship line has 10 or 11 fields separated by '|': name | class | ships | side | x | y | "
                              "course | speed | leader | yards [| marks]");
            continue;
        }
        Entry e;
        e.line = ln;
        e.name = f[0];
        e.classRef = f[1];
        auto number = [&](const std::string& text, const char* what, double& out) {
            if (!parseNumber(text, out)) {
                rep.add(path, ln, std::string(what) + " \"" + text + "\" is not a number");
                return false;
            }
            return true;
        };
        if (e.name.empty() || e.name.size() > 20) rep.add(path, ln, "a ship name has 1 to 20 characters: \"" + e.name + "\"");
        std::string why;
        e.cls = findClass(classes, e.classRef, why);
        if (!e.cls) rep.add(path, ln, why);
        if (number(f[2], "ships", e.count) && (e.count < 1 || e.count > 99 || e.count != std::floor(e.count)))
            rep.add(path, ln, "ships must be a whole number from 1 to 99");
        if (number(f[3], "side", e.side) && e.side != 0 && e.side != 1) rep.add(path, ln, "side must be 0 or 1");
        e.leaderName = f[8];
        if (f[4] == "-" && f[5] == "-") {
            e.onStation = true;
            if (e.leaderName.empty()) rep.add(path, ln, "a ship placed on station (x and y \"-\") needs a leader");
        } else {
            if (number(f[4], "x", e.x) && number(f[5], "y", e.y) &&
                (std::fabs(e.x) >= kMapLimit || std::fabs(e.y) >= kMapLimit))
                rep.add(path, ln, "position (" + f[4] + ", " + f[5] + ") lies outside the map (|x| and |y| below 99)");
        }
        if (f[6] == "-") {
            e.courseOfLeader = true;
            if (e.leaderName.empty()) rep.add(path, ln, "course \"-\" takes the leader's course and needs a leader");
        } else if (number(f[6], "course", e.course) &&
                   (e.course < 0 || e.course >= 360 || e.course != std::floor(e.course))) {
            rep.add(path, ln, "course must be a whole number of degrees from 0 to 359");
        }
        if (f[7] == "-") {
            e.speedOfLeader = true;
            if (e.leaderName.empty()) rep.add(path, ln, "speed \"-\" takes the leader's speed and needs a leader");
        } else if (number(f[7], "speed", e.speed) && e.speed < 0) {
            rep.add(path, ln, "speed must not be negative");
        }
        if (e.leaderName.empty()) {
            if (!f[9].empty()) rep.add(path, ln, "a following distance needs a leader");
        } else if (number(f[9], "yards", e.yards) && e.yards <= 0) {
            rep.add(path, ln, "the following distance must be above 0 yards");
        }
        if (f.size() == 11 && !f[10].empty()) {
            for (const std::string& mark : split(f[10], ' ')) {
                if (mark.empty()) continue;
                if (mark.rfind("mag=", 0) == 0 && mark.size() > 4 &&
                    mark.find_first_not_of("FASP", 4) == std::string::npos) {
                    e.magazines = mark.substr(4);
                } else {
                    rep.add(path, ln, "unknown mark \"" + mark + "\" (mag= followed by F, A, S, P)");
                }
            }
        }
        if (e.cls && e.speed > e.cls->num("maxSpeed"))
            rep.add(path, ln, "speed " + fmtNumber(e.speed) + " is above the class's " +
                                  fmtNumber(e.cls->num("maxSpeed")) + " knots");
        sc.entries.push_back(e);
    }
    // Header: every key present, visibility within the game's range, land at most 8 characters.
    for (const char* k : kHeaderKeys)
        if (!sc.header.count(k)) rep.add(path, 1, std::string("missing header line \"") + k + "\"");
    if (sc.header.count("visibility")) {
        double v = 0;
        if (!parseNumber(sc.header["visibility"], v) || v <= 0 || v > 99.9)
            rep.add(path, sc.headerLine["visibility"], "visibility must be a number above 0 and at most 99.9 map miles");
    }
    if (sc.header.count("land")) {
        std::string land = sc.header["land"];
        if (land.empty() || land.size() > 8 || !platform::isPlainFileName(land))
            rep.add(path, sc.headerLine["land"], "land must be NONE or a plain name of at most 8 characters");
    }
    if (!inShips) rep.add(path, static_cast<int>(lines.size()), "no \"ships\" line");
    if (sc.entries.size() > static_cast<size_t>(kv::kMaxShips))
        rep.add(path, sc.entries.back().line, std::to_string(sc.entries.size()) + " entries, more than the " +
                                                  std::to_string(kv::kMaxShips) + " a scenario holds");
    // Names: the game picks ships by name, so no two may be the same.
    std::map<std::string, int> byName;
    for (size_t k = 0; k < sc.entries.size(); ++k) {
        const Entry& e = sc.entries[k];
        auto [it, fresh] = byName.emplace(lower(e.name), static_cast<int>(k));
        if (!fresh) rep.add(path, e.line, "second ship named \"" + e.name + "\" (line " +
                                              std::to_string(sc.entries[static_cast<size_t>(it->second)].line) + ")");
    }
    int sides[2] = {0, 0};
    for (const Entry& e : sc.entries)
        if (e.side == 0 || e.side == 1) ++sides[static_cast<int>(e.side)];
    if (!sc.entries.empty() && (sides[0] == 0 || sides[1] == 0))
        rep.add(path, sc.entries.back().line, "both sides need ships");
    // Leaders: a ship of the same side, followed by no other ship, and no circle of leaders.
    std::map<int, int> followedBy;
    for (size_t k = 0; k < sc.entries.size(); ++k) {
        Entry& e = sc.entries[k];
        if (e.leaderName.empty()) continue;
        auto it = byName.find(lower(e.leaderName));
        if (it == byName.end()) {
            rep.add(path, e.line, "leader \"" + e.leaderName + "\" names no ship of the scenario");
            continue;
        }
        const Entry& l = sc.entries[static_cast<size_t>(it->second)];
        if (it->second == static_cast<int>(k)) {
            rep.add(path, e.line, "\"" + e.name + "\" cannot follow itself");
            continue;
        }
        if (l.side != e.side) {
            rep.add(path, e.line, "leader \"" + l.name + "\" is on the other side");
            continue;
        }
        auto [f2, fresh] = followedBy.emplace(it->second, static_cast<int>(k));
        if (!fresh) {
            rep.add(path, e.line, "\"" + l.name + "\" is already followed by \"" +
                                      sc.entries[static_cast<size_t>(f2->second)].name + "\"");
            continue;
        }
        e.leader = it->second;
    }
    for (size_t k = 0; k < sc.entries.size(); ++k) {
        int at = static_cast<int>(k);
        for (size_t steps = 0; at >= 0 && steps <= sc.entries.size(); ++steps) at = sc.entries[static_cast<size_t>(at)].leader;
        if (at >= 0) {
            rep.add(path, sc.entries[k].line, "\"" + sc.entries[k].name + "\" is in a circle of leaders");
            // Break the circle so that placing on station below ends.
            sc.entries[k].leader = -1;
        }
    }
    return rep.errors.size() == before;
}

// Places ships given as on station: astern of the leader at the following distance, on the
// leader's course, as the game's station-keeping does (57.3 degrees per radian).
void placeOnStation(Scenario& sc, size_t k, std::vector<int>& state) {
    Entry& e = sc.entries[k];
    if (state[k] == 2 || e.leader < 0) return;
    state[k] = 2;
    placeOnStation(sc, static_cast<size_t>(e.leader), state);
    const Entry& l = sc.entries[static_cast<size_t>(e.leader)];
    if (e.courseOfLeader) e.course = l.course;
    if (e.speedOfLeader) e.speed = l.speed;
    if (e.onStation) {
        double d = e.yards / 2000.0;
        e.x = l.x - d * std::sin(l.course / 57.3);
        e.y = l.y - d * std::cos(l.course / 57.3);
    }
}

bool buildTable(Scenario& sc, kv::ShipTable& table, Report& rep) {
    std::vector<int> state(sc.entries.size(), 0);
    for (size_t k = 0; k < sc.entries.size(); ++k) placeOnStation(sc, k, state);
    size_t before = rep.errors.size();
    table = kv::ShipTable{};
    for (size_t k = 0; k < sc.entries.size() && k < static_cast<size_t>(kv::kMaxShips); ++k) {
        const Entry& e = sc.entries[k];
        if (std::fabs(e.x) >= kMapLimit || std::fabs(e.y) >= kMapLimit)
            rep.add(sc.file, e.line, "placed on station at (" + fmtNumber(e.x) + ", " + fmtNumber(e.y) +
                                         "), outside the map");
        if (e.cls && e.speed > e.cls->num("maxSpeed"))
            rep.add(sc.file, e.line, "the leader's speed " + fmtNumber(e.speed) + " is above the class's " +
                                         fmtNumber(e.cls->num("maxSpeed")) + " knots");
        kv::Ship s = shipFromClass(*e.cls);
        s.name = e.name;
        // An entry of several ships holds totals: flotation, turrets, ammunition, effective
        // turrets, torpedo mounts, torpedoes loaded and reloads.
        float n = static_cast<float>(e.count);
        s.shipCount = n;
        s.flotation *= n;
        for (int g = 1; g <= 4; ++g) {
            kv::GunGroup& gg = s.group(g);
            gg.turrets *= n;
            gg.effectiveTurrets *= n;
            double ammo = static_cast<double>(gg.ammo) * e.count;
            if (ammo > 32767) rep.add(sc.file, e.line, std::string(kv::groupName(g)) + " ammunition of the entry (" +
                                                           fmtNumber(ammo) + ") does not fit the scenario file");
            gg.ammo = static_cast<int16_t>(std::min(ammo, 32767.0));
        }
        s.torpedoes.torpedoMounts *= n;
        s.torpedoes.torpedoesLoaded *= n;
        s.torpedoes.reloads *= n;
        if (s.flotation >= 100)
            rep.add(sc.file, e.line, "flotation of the entry (" + fmtNumber(s.flotation) +
                                         ") reaches 100, which the game shows as aground");
        for (char m : e.magazines) {
            int g = m == 'F' ? kv::Fwd : m == 'A' ? kv::Aft : m == 'S' ? kv::Stbd : kv::Port;
            if (s.group(g).turrets == 0)
                rep.add(sc.file, e.line, std::string(kv::groupName(g)) + " group has no turrets to mark");
            s.group(g).turrets = -std::fabs(s.group(g).turrets);
        }
        s.side = static_cast<float>(e.side);
        s.x = static_cast<float>(e.x);
        s.y = static_cast<float>(e.y);
        s.course = static_cast<float>(e.course);
        s.speed = static_cast<float>(e.speed);
        s.orderedCourse = s.course;
        s.orderedSpeed = s.speed;
        s.leader = static_cast<int16_t>(e.leader + 1);
        s.followDistance = e.leader >= 0 ? static_cast<float>(e.yards / 2000.0) : 0.0f;
        ++table.count;
        table[table.count] = s;
    }
    return rep.errors.size() == before;
}

}  // namespace

int main(int argc, char** argv) {
    std::string classesPath, landDir, outDir;
    bool checkOnly = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "kvscen: " << a << " needs a value\n";
                std::exit(2);
            }
            out = argv[++i];
        };
        if (a == "--classes") value(classesPath);
        else if (a == "--land-dir") value(landDir);
        else if (a == "--out") value(outDir);
        else if (a == "--check") checkOnly = true;
        else if (!a.empty() && a[0] == '-') {
            std::cerr << "kvscen: unknown option " << a
                      << "\nusage: kvscen --classes FILE [--land-dir DIR] [--out DIR] [--check] SOURCE...\n";
            return 2;
        } else sources.push_back(a);
    }
    if (classesPath.empty()) {
        std::cerr << "usage: kvscen --classes FILE [--land-dir DIR] [--out DIR] [--check] SOURCE...\n";
        return 2;
    }
    if (outDir.empty()) checkOnly = true;

    Report rep;
    ClassTable classes;
    loadClasses(classesPath, classes, rep);

    std::vector<LandSource> lands;
    std::vector<Scenario> scenarios;
    for (const std::string& src : sources) {
        std::string ext = lower(fs::path(src).extension().string());
        if (ext == ".lnd") {
            LandSource land;
            checkLand(src, land, rep);
            if (fs::path(src).stem().string().size() > 8)
                rep.add(src, 1, "a land name has at most 8 characters");
            lands.push_back(land);
        } else if (ext == ".scn") {
            Scenario sc;
            parseScenario(src, classes, sc, rep);
            scenarios.push_back(sc);
        } else {
            rep.add(src, 0, "neither a scenario source (.scn) nor a land file (.lnd)");
        }
    }
    // A scenario's land must be one of the land files given or found in the land directory.
    std::vector<kv::ShipTable> tables(scenarios.size());
    for (size_t k = 0; k < scenarios.size(); ++k) {
        Scenario& sc = scenarios[k];
        bool classesOk = true;
        for (const Entry& e : sc.entries) classesOk = classesOk && e.cls;
        if (classesOk && sc.entries.size() <= static_cast<size_t>(kv::kMaxShips)) buildTable(sc, tables[k], rep);
        std::string land = sc.header.count("land") ? sc.header["land"] : "";
        if (land.empty() || upper(land) == "NONE") continue;
        const LandSource* found = nullptr;
        for (const LandSource& l : lands)
            if (lower(fs::path(l.file).stem().string()) == lower(land)) found = &l;
        LandSource fromDir;
        if (!found && !landDir.empty() && fs::exists(fs::path(landDir) / (lower(land) + ".lnd"))) {
            Report ignored;  // its own faults are reported when it is given as a source
            checkLand((fs::path(landDir) / (lower(land) + ".lnd")).string(), fromDir, ignored);
            found = &fromDir;
        }
        if (!found) {
            rep.add(sc.file, sc.headerLine["land"], "no land file \"" + lower(land) + ".lnd\"");
            continue;
        }
        // A ship placed inside a shoal runs aground in the first minute.
        for (int i = 1; i <= tables[k].count; ++i) {
            const kv::Ship& s = tables[k][i];
            for (const LandSource::Circle& c : found->circles) {
                double dx = s.x - c.x, dy = s.y - c.y;
                if (dx * dx + dy * dy < c.radiusSquared) {
                    rep.add(sc.file, sc.entries[static_cast<size_t>(i - 1)].line,
                            "\"" + s.name + "\" starts inside the shoal around (" + fmtNumber(c.x) + ", " +
                                fmtNumber(c.y) + ")");
                    break;
                }
            }
        }
    }
    if (!rep.errors.empty()) {
        for (const std::string& e : rep.errors) std::cerr << e << "\n";
        return 1;
    }
    if (checkOnly) return 0;

    fs::create_directories(outDir);
    fs::current_path(outDir);  // the writer opens plain file names in the current directory
    int failures = 0;
    for (size_t k = 0; k < scenarios.size(); ++k) {
        Scenario& sc = scenarios[k];
        std::string land = upper(sc.header["land"]);
        std::string error;
        if (!kv::writeScenarioFromEditor(lower(sc.base) + ".kv2", tables[k], land == "NONE" ? "" : land, error)) {
            std::cerr << sc.file << ": " << error << "\n";
            ++failures;
        }
    }
    for (const LandSource& l : lands) {
        std::string text;
        for (const std::string& line : l.dataLines) text += line + "\r\n";
        std::ofstream out(lower(fs::path(l.file).stem().string()) + ".lnd", std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << l.file << ": cannot write the copy\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
