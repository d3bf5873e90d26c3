#include "console/FatalError.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace zarnobel {
namespace {

constexpr std::string_view moduleName = "ZARNOBEL";

constexpr std::array<std::pair<int, std::string_view>, 10> messages{{
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {14, "Out of string space"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

// A fixed 16-bit name for a source file: FNV-1a of its base name, folded.
std::uint16_t sourceFileNumber(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (const char character : name) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
    }
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

void fatalError(int errorNumber, const char* file, unsigned line) {
    throw FatalErrorRaised{errorNumber, sourceFileNumber(file), static_cast<std::uint16_t>(line)};
}

std::string_view errorMessage(int errorNumber) {
    for (const auto& [number, message] : messages) {
        if (number == errorNumber) {
            return message;
        }
    }
    return "Unprintable error";
}

std::string fatalReportText(const FatalErrorRaised& error) {
    char address[10];
    std::snprintf(address, sizeof address, "%04X:%04X", error.segment, error.offset);
    std::string text = "\r\n";
    text += errorMessage(error.errorNumber);
    text += " in module ";
    text += moduleName;
    text += " at address ";
    text += address;
    text += "\r\n";
    return text;
}

}  // namespace zarnobel
