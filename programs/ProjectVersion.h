#pragma once

// The programs' version: the project's version of the build, "major.minor" read as the number
// that the about box shows and that the login compares with the lowest version a database allows.
double ProjectVersion();
