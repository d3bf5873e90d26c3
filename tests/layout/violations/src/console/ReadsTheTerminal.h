// A core header that reaches for the terminal and for threads: two violations.
#pragma once

#include <termios.h>

#include <string>
#include <thread>
