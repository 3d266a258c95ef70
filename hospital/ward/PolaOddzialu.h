#pragma once

#include <QList>
#include <QString>

class KvnDataSource;
class QWidget;
class TKvnControl;

// The day and the hours and minutes of one date-time field, two pickers side by side named
// ANazwaDnia and ANazwaGodziny; with AEdycje both join that list, with ARozciagnij a stretch
// keeps them at the left.
QWidget* DzienIGodzinaPola(QWidget* AParent, KvnDataSource* ASource, const QString& AField,
                           const QString& ANazwaDnia, const QString& ANazwaGodziny,
                           QList<TKvnControl*>* AEdycje = nullptr, bool ARozciagnij = false);
