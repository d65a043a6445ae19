// Forced into every file of common/, kv2/ and kvedit/: the programs reach the terminal,
// standard I/O, files, the clock and signals only through platform/. The standard headers
// that declare those calls are included first, then their names are poisoned, so a direct
// call anywhere in the programs' own code is a compile error.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>
#include <csignal>
#include <limits>
#include <list>
#include <numeric>
#include <set>
#include <span>
#include <stdio.h>
#include <stdlib.h>

#pragma GCC poison printf fprintf puts fputs putchar getchar scanf fscanf gets fgets
#pragma GCC poison fopen freopen fclose fread fwrite tmpfile
#pragma GCC poison cout cin cerr clog ifstream ofstream fstream
#pragma GCC poison system popen getenv srand rand
#pragma GCC poison sleep usleep nanosleep
#pragma GCC poison system_clock steady_clock high_resolution_clock
