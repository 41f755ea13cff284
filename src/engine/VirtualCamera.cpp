/*
 * Keeps a process-wide list of enabled cameras, which OnEnable joins and OnDisable leaves, and
 * scans it on each request for the live one, giving null when it is empty.
 */
#include "engine/VirtualCamera.h"

#include "engine/Application.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<VirtualCamera*>& EnabledCameras()
{
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

uint64_t& EnableCounter()
{
    static uint64_t counter = 0;
    return counter;
}

}

void VirtualCamera::Awake() { Transform::Of(Owner()); }

void VirtualCamera::OnEnable()
{
    // Enabling again takes a fresh, higher number, so a re-enabled camera wins a tie on priority.
    _enabledAt = ++EnableCounter();
    EnabledCameras().push_back(this);
}

void VirtualCamera::OnDisable()
{
    std::erase(EnabledCameras(), this);
}

VirtualCamera* VirtualCamera::Live()
{
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : EnabledCameras())
        if (!live || camera->_priority > live->_priority
            || (camera->_priority == live->_priority && camera->_enabledAt > live->_enabledAt))
            live = camera;
    return live;
}

}
