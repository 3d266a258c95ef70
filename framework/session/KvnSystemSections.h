#pragma once

#include "framework/program/KvnParamList.h"

#include <QString>

// How the session module divides the sections of the system parameters and variables between
// the yearly rows of System, the one row of Systemu_dane and what is never stored. Each routine
// takes a parameter text and gives a parameter text; section names compare without regard to
// letter case.

// A ';'-separated list of section names holds the name as one of its elements ("ZUS" is not
// in "PLACE.ZUS"); empty elements are passed over.
bool IsSectionInList(const QString& name, const QString& list);

// Only the sections named in the list.
QString KeepSections(const QString& text, const QString& list);
// Every section except those named in the list.
QString DropSections(const QString& text, const QString& list);
// The sections worth storing against the built-in base: those the base does not have or leaves
// empty, and of the filled built-in ones those whose name occurs anywhere in the list. The text is
// taken as given;
// callers bring it from the stored encoding first where it comes from the database.
QString SelectStoredSections(const TKvnParamList& base, const QString& text, const QString& list);
// The sections of the year's group, each without its "yyyy:" prefix.
QString TakeGroupSections(const QString& text, int year);
// Every section except those of the year's group.
QString DropGroupSections(const QString& text, int year);
// For each ';'-separated name N, "PF_0:N" becomes a copy of section N (empty when N is missing).
QString CopyDefaultSections(const QString& text, const QString& names);
// For each ';'-separated name N, section "PF_0:N" is removed.
QString DropDefaultSections(const QString& text, const QString& names);
