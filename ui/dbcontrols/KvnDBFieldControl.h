#pragma once

#include <QString>

class KvnDataSource;
class QWidget;
class TKvnControl;
class TKvnDBEdit;

// The bound control of a record's field as the record windows lay them out: a combo box over the
// dictionary (a local one when ADictionary holds "key=text" lines), else an edit; it is named
// "e" + the field. The widget and its control interface are one object.
TKvnControl* KvnDBFieldControl(QWidget* AParent, KvnDataSource* ASource, const QString& AField,
                               const QString& ADictionary, QWidget*& AWidget);

// The edit of a record's field, named "e" + the field, read-only when asked.
TKvnDBEdit* KvnDBFieldEdit(QWidget* AParent, KvnDataSource* ASource, const char* AField, bool AReadOnly);
