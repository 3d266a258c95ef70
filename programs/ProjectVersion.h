#pragma once

// The programs' version: the project's version of the build, "major.minor" read as the number
// that the about box shows and that the login compares with the lowest version a database allows.
double ProjectVersion();

// The database version the programs are built for: that of the schema scripts they carry. A
// database of another version is refused at login (older: "Nieaktualna wersja bazy danych",
// newer: "Nieaktualna wersja programu").
double ProjectDataBaseVersion();
