#pragma once

#include "platform/core/KvnFormatSettings.h"

#include <QDateTime>
#include <QString>

// How every window, grid, header and printout shows a date: in the program's date picture, and
// not at all when there is no date. A stored date of day 0 (30 December 1899, the old date type's
// zero) means "no date" just as a null one does.
namespace KvnDateDisplay {

bool IsEmpty(const QDateTime& value);
bool IsEmpty(const QDate& value);

// The value in a date picture of the system (letters as KvnFormat::FormatDateTime reads them);
// empty for no date.
QString Text(const QString& picture, const QDateTime& value,
             const KvnFormatSettings& settings = KvnFormatSettings::Current());
QString Text(const QString& picture, const QDate& value,
             const KvnFormatSettings& settings = KvnFormatSettings::Current());

// The short date format in the letters of Qt's date edits ("dd.MM.yyyy"), so that a date typed or
// picked looks like the dates around it.
QString EditFormat(const KvnFormatSettings& settings = KvnFormatSettings::Current());

// A picture whose leading date part (day, month and year in any order and with any separator:
// "yyyy-mm-dd", "dd-MM-yyyy hh:nn") shows the date as the user's short date format does; what
// follows the date (a time) is kept. Pictures without a whole date are returned as they are. The
// user reads one date format in every window and grid; machine formats (XML, files) are not
// written through these.
QString UserPicture(const QString& picture, const KvnFormatSettings& settings = KvnFormatSettings::Current());
// The same for a picture in the letters of Qt's date edits, with EditFormat for the date.
QString UserEditPicture(const QString& picture,
                        const KvnFormatSettings& settings = KvnFormatSettings::Current());

} // namespace KvnDateDisplay
