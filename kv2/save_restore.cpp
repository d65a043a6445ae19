// Save and restore. The saved-game reader arrives with the save work.
#include "kv2/save_restore.h"

namespace kv {

bool restoreGame(Game& g, const std::string& scenarioName) {
    (void)g, (void)scenarioName;
    return false;
}

}  // namespace kv
