// Keeps the files libFuzzer writes when it finds a fault (crash-*, leak-*, timeout-*) out of the
// working directory, which may be the source tree: a run started without -artifact_prefix writes
// them beside the fuzz target in the build tree instead.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool hasArtifactPrefix(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("-artifact_prefix=")) {
            return true;
        }
    }
    return false;
}

std::string_view fileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// libFuzzer calls this before it reads its flags; the added flag goes first, before any that ends
// the flags.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (hasArtifactPrefix(*argc, *argv)) {
        return 0;
    }
    static std::string prefix = std::string("-artifact_prefix=") + ZARNOBEL_FUZZ_ARTIFACTS + "/" +
                                std::string(fileName((*argv)[0])) + "-";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, prefix.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}
