#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QObject>
#include <QString>

class TrmkXML;

// Carries the text to the XML dialog as its parameter object.
class TXMLData : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString xml;
};

// "Dane XML": the XML view alone, closed with OK. Argument 0, when given, is the caption; the
// text comes in a TXMLData.
class TdlgXML : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgXML(QWidget* parent = nullptr);

    void Install() override;

    TrmkXML* rmkXML = nullptr;
};

// Shows an XML text in the XML dialog under the title.
void PokazXML(const QString& AXML, const QString& ATytul);
