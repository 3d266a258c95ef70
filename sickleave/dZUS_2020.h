#pragma once

#include "platform/xml/XmlDocument.h"
#include "sickleave/KeduZla.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class KvnDataSet;

// The e-ZLA client of ZUS (physician channel). This part builds and edits the KEDU documents:
// the sick-leave certificate (ZLA, an original for ZUS and a copy for the payer) and its
// cancellation (AZLA), from the current rows of the borrowed datasets, which the caller positions
// first and keeps alive. Every routine returns UTF-8 text; a stored text that is not valid UTF-8
// is read as code page 1250 (documents of older versions), and stored texts are parsed within the
// bounds of XmlLimits, entities refused. A routine that fails raises EKvnError and returns
// nothing.
class TdmZUS_2020 : public QObject {
    Q_OBJECT

public:
    explicit TdmZUS_2020(QObject* owner = nullptr);
    ~TdmZUS_2020() override;

    // The certificate for the period (the original when AOryg), with the hospital stay when
    // ASzpital is above 0, its own series and number when already known, the payer of the
    // certificate row instead of the payer row when PlatnikZeZwolnienia, and the certificate it
    // refers to. One element per line (CR LF between tags).
    QByteArray UtworzZLA(bool AOryg, const QString& AIdent, const QDateTime& AOdDnia,
                         const QDateTime& ADoDnia, double ASzpital, const QDateTime& ASzpitalOd,
                         const QDateTime& ASzpitalDo, const QString& ASeria, const QString& ANumer,
                         bool PlatnikZeZwolnienia, const QString& AOrygSeria, const QString& AOrygNumer);
    // The cancellation of the certificate ASeria ANumer.
    QByteArray UtworzAZLA(const QString& AIdent, const QString& ASeria, const QString& ANumer);

    // The series and number written into I/p1, every nil mark dropped.
    QByteArray NumeryZLA(const QByteArray& ADok, const QString& ASeria, const QString& ANumer);
    // A ZUS series-and-number text (series: its first 2 characters, number: the next 10, each
    // trimmed) put in place of the nil elements I/p1/p1 and p2; the rest of the text stays as it
    // is.
    QByteArray NumeryZLA(const QByteArray& ADok, const QString& ASeriaNumer, QString& ASeria,
                         QString& ANumer);
    QByteArray IdentyfikatorZLA(const QByteArray& ADok, const QString& AIdent);
    QByteArray PowiadamianieZLA(const QByteArray& ADok, bool APowiadamianie);
    // A related certificate as VIII/p5, right after the last of VIII's p1 to p4.
    QByteArray NumeryPowiazaneZLA(const QByteArray& ADok, const QString& ASeria, const QString& ANumer);
    void PobierzNumeryZLA(const QByteArray& ADok, QString& ASeria, QString& ANumer);
    void PobierzDatyZLA(const QByteArray& ADok, QDate& APocz, QDate& AKon);
    // VIII/p2 = today.
    QByteArray DataPodpisu(const QByteArray& ADok);

    // The insured person's row of Pacjenci, the certificate (with its calculated fields), the
    // payer and the dispatch; read by field name.
    KvnDataSet* Pacjent = nullptr;
    KvnDataSet* Zwolnienie = nullptr;
    KvnDataSet* Platnicy = nullptr;
    KvnDataSet* Wysylka = nullptr;

    // The certificate's and the cancellation's documents, cleared before each one built; the
    // editing routines load the stored certificate into ZLA.
    XmlDocument ZLA, AZLA;

private:
    // The stored certificate loaded into ZLA: its content element.
    KeduZla::IXMLTrescDokumentuTyp WczytajZLA(const QByteArray& ADok);
    QByteArray ZapiszZLA() const;
};
