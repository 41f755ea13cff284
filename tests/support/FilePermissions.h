#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qb::test {

// While alive, file permissions apply to this thread even when the tests run as root:
// the capabilities that override them are dropped from its effective set.
class FilePermissionsApply final {
public:
    FilePermissionsApply()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &_header, _saved) != 0)
            return;
        __user_cap_data_struct reduced[2] { _saved[0], _saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        _dropped = ::syscall(SYS_capset, &_header, reduced) == 0;
    }
    ~FilePermissionsApply()
    {
        if (_dropped)
            ::syscall(SYS_capset, &_header, _saved);
    }
    bool Active() const { return ::geteuid() != 0 || _dropped; }

private:
    __user_cap_header_struct _header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct _saved[2] {};
    bool _dropped { false };
};

}
