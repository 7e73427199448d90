// A library preloaded into a program that changes the environment from its initialiser, as a
// library may while the program loads: it removes ZUMI_CHECK_DROPPED and sets ZUMI_CHECK_CHANGED
// to "new". The program and what it starts must see both changes.

#include <cstdlib>

[[gnu::constructor]] static void change_environment() {
    unsetenv("ZUMI_CHECK_DROPPED");
    setenv("ZUMI_CHECK_CHANGED", "new", 1);
}
