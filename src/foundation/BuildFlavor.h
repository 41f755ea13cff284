#pragma once

namespace qb {

// Whether this client is a development build, which offers the server switch and the
// test users on the login screen. Fixed when the client is built (QB_DEVELOPMENT_BUILD);
// tests may choose either.
class BuildFlavor final {
public:
    static bool IsDevelopment();
    static void SetDevelopmentForTests(bool development);
};

}
