// The wait for the user at the end of a run.
#pragma once

void waitForUser();
