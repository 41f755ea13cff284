#include "platform/DesktopBrowser.h"

#include "engine/Debug.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Openers that have not been reaped yet; each call collects those that ended.
std::vector<pid_t>& Openers()
{
    static std::vector<pid_t> children;
    return children;
}

void ReapEndedOpeners()
{
    auto& children = Openers();
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}

bool DesktopBrowser::IsPlainHttpsUrl(const std::string& url)
{
    constexpr std::string_view Scheme = "https://";
    if (url.size() <= Scheme.size() || url.size() > 2048 || !url.starts_with(Scheme))
        return false;
    // Printable ASCII without blanks or quotes: nothing an opener could take for an option or a second address.
    return std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F && c != '"' && c != '\'' && c != '\\'; });
}

bool DesktopBrowser::Open(const std::string& url)
{
    if (!IsPlainHttpsUrl(url)) {
        engine::Debug::LogError("A page address that is not a plain https address was not opened");
        return false;
    }
    std::string opener = Opener;
    std::string address = url;
    char* arguments[] = { opener.data(), address.data(), nullptr };
    pid_t child = 0;
    const int failed = posix_spawnp(&child, Opener, nullptr, nullptr, arguments, environ);
    if (failed != 0) {
        engine::Debug::LogError(std::string("The desktop's page opener could not be started: ") + std::strerror(failed));
        return false;
    }
    // The opener hands the page to the browser and ends; it is reaped by a later call.
    ReapEndedOpeners();
    Openers().push_back(child);
    return true;
}

}
