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

// The caption (kept when empty) and the text the XML dialog shows.
struct TKontekstDanychXML {
    static constexpr const char* Opis = "tytuł i tekst XML";
    QString Tytul;
    const TXMLData* Dane = nullptr;
    // Argument 0 the caption; the parameter object a TXMLData.
    static TKontekstDanychXML ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Dane XML": the XML view alone, closed with OK, opened on the context above.
class TdlgXML : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgXML(QWidget* parent = nullptr);

    void Install() override;

    TrmkXML* rmkXML = nullptr;
};

// Shows an XML text in the XML dialog under the title.
void PokazXML(const QString& AXML, const QString& ATytul);
