/*
 * Registers every part of the program by calling each part's install on the started program, in
 * the order below.
 */
#include "screens/install_all.h"

#include "auth/install.h"
#include "gifts/install.h"
#include "loss/install.h"
#include "members/install.h"
#include "points/install.h"
#include "reports/install.h"

namespace screens {

// Each part receives the same program object and adds its windows to it.
void installAll(app::Program& program) {
    auth::install(program);
    members::install(program);
    points::install(program);
    gifts::install(program);
    reports::install(program);
    loss::install(program);
}

} // namespace screens
