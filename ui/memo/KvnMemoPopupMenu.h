#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;
class TKvnParamList;

// Fills a memo's pop-up menu with hint entries: the sections of the hint file named by the
// settings file's [PROGRAM] key `key` (loaded into `entries`), which the application object's
// OnMemoPopUp may replace with the user's and unit's hints. Every section becomes an entry
// named "DMenu<index>" and tagged (QAction::data) with its 1-based index, behind a separator
// tagged -1; `clicked` gets the chosen entry and lives as long as `memo`. True when entries
// were added.
bool BuildMemoPopupMenu(QMenu* menu, TKvnParamList& entries, const QString& key,
                        const std::function<void(QAction*)>& clicked, QObject* memo);
