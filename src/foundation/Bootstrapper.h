#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb {

// One named step of the client's start-up.
struct StartupStep {
    std::string name;
    std::function<void()> run;
};

// Runs once per process, before the first scene loads: makes the surviving "Systems"
// object, sets 60 frames per second and initialises the first managers in order.
class Bootstrapper final {
public:
    static void Execute();
    // The manager initialisations Execute runs after the frame rate, in order.
    static const std::vector<StartupStep>& ManagerSteps();
};

// Runs once per process, right after the first scene has loaded.
class AfterSceneLoader final {
public:
    static void Execute();
    static const std::vector<StartupStep>& ManagerSteps();
};

}
