/*
 * Finds the GDAL module and loads it once per process, then hands out its function table.
 * placesToLook lists the candidate paths in order. openModule dlopens the first of them that
 * exists and checks the interface version of its entry point. gdalModule keeps the outcome, the
 * table or the reason there is none, in a function-local static, so every later call returns the
 * same result without searching again.
 */
#include "catchment/gdal_module_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <variant>
#include <vector>

namespace kelvara {
namespace {

constexpr const char* kModuleName = "kelvara-gdal.so";

std::vector<std::filesystem::path> placesToLook()
{
    // A path set in the environment replaces the whole search, and an empty value counts as unset.
    if (const char* chosen = std::getenv("KELVARA_GDAL_MODULE"); chosen != nullptr && *chosen != '\0')
        return {chosen};
    std::vector<std::filesystem::path> places;
    std::error_code error;
    // /proc/self/exe links to the running program on Linux; when it cannot be read, only the
    // build-tree path is tried.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        places.push_back(program.parent_path() / kModuleName);
        // lexically_normal folds the ".." of the relative install folder, so the path shown in
        // messages reads plainly.
        places.push_back((program.parent_path() / KELVARA_INSTALLED_MODULE_DIR / kModuleName).lexically_normal());
    }
    places.push_back(std::filesystem::path(KELVARA_BUILD_MODULE_DIR) / kModuleName);
    return places;
}

// The functions, or why there are none.
std::variant<const gdal_module::Functions*, std::string> openModule()
{
    const auto places = placesToLook();
    for (const auto& place : places) {
        std::error_code error;
        // A missing path moves on to the next one. The first path that exists decides, even when
        // it then fails to load; later places are not tried.
        if (!std::filesystem::exists(place, error))
            continue;
        // RTLD_NOW resolves every symbol at load, so a module whose GDAL libraries are missing
        // fails here rather than at its first call. RTLD_LOCAL keeps its symbols out of the global
        // namespace.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return "Kelvara's GDAL module cannot be loaded: " + std::string(dlerror());
        const auto entry = reinterpret_cast<gdal_module::EntryPoint>(dlsym(module, gdal_module::kEntryPoint));
        const gdal_module::Functions* functions = entry != nullptr ? entry() : nullptr;
        // A missing entry point and a version that does not match are both reported as another
        // build.
        if (functions == nullptr || functions->version != gdal_module::kInterfaceVersion)
            return "Kelvara's GDAL module " + place.string() + " belongs to another version of Kelvara";
        return functions;
    }
    std::string looked;
    for (const auto& place : places)
        looked += (looked.empty() ? "" : ", ") + place.string();
    return "reading it needs Kelvara's GDAL module, which is not installed (looked for " + looked + ")";
}

}  // namespace

Result<const gdal_module::Functions*> gdalModule(const std::string& path)
{
    // Opened once; a module that is missing stays missing for the process.
    static const auto opened = openModule();
    if (const auto* reason = std::get_if<std::string>(&opened))
        return LoadError{path, 0, *reason};
    return std::get<const gdal_module::Functions*>(opened);
}

}  // namespace kelvara
