#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "orders/record/tmpDokumentyMagazynowe.h"

#include <QElapsedTimer>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TKvnDBAction;

// "Dekretacja dokumentów": posts every stock document of one register (direction, kind and
// subkind), store and month in one transaction, each into the accounting document that mirrors
// it (found by ORYGINAL or made), and logs one line per document with its sides. The register
// month is held shared while the window is available; each document is held alone while it is
// posted.
class TfrmDekretacjaMagazynuTemplate : public TfrmDokumentyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TfrmDekretacjaMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmDekretacjaMagazynuTemplate() override;

    void PierwszaInstalacja() override;
    void OdswiezRezerwacje() override;
    void KvnTestForm() override;

    bool DekretacjaDostepna() const { return m_dostepna; }
    bool WCzasieDekretacji() const { return m_wCzasie; }
    int BiezacyDokumentObrotu() const { return m_biezacyObrot; }

    // Chooses the year, month or register as the combos do.
    void UstawRok(int ARok);
    void UstawMiesiac(int AMiesiac);
    // The register's value: direction ";" kind ";" subkind; empty for a separator.
    void UstawRejestr(const QString& AWartosc);

    QComboBox* ORok = nullptr;
    QComboBox* OMiesiac = nullptr;
    QComboBox* Rejestr = nullptr;
    QLineEdit* Ilosc = nullptr;
    QLineEdit* Winien = nullptr;
    QLineEdit* Ma = nullptr;
    QPlainTextEdit* Uwagi = nullptr;
    QLabel* LBledy = nullptr;
    TKvnDBAction* actDekretuj = nullptr;

protected:
    // "value=shown name" lines of the registers, empty lines between groups.
    virtual QStringList WykazRejestrow() const = 0;

private:
    void ORokChange();
    void OMiesiacChange();
    void RejestrChange();
    void WyczyscWyniki();
    void DoLogu(const QString& tekst, bool nowaLinia);
    // Shows the log's waiting text and lets the window repaint.
    void PokazLog();
    void Dekretuj();

    TKvnOpenDataObject m_warunki;
    // The log's text not shown yet, and since when the window was last repainted during a run.
    QString m_logCzeka;
    QElapsedTimer m_logPokazany;
    int m_biezacyObrot = 0;
    bool m_dostepna = false;
    bool m_wCzasie = false;
};

// "Dekretacja dokumentów apteczki": the ward pharmacy's registers of drugs, type "E".
class TfrmDekretacjaApteczki : public TfrmDekretacjaMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmDekretacjaApteczki(QWidget* parent = nullptr);

protected:
    QStringList WykazRejestrow() const override;
};

class TobjFinanse;
class TkvnForm;
// Runs the ward pharmacy's posting run modally over the finance context.
void OtworzDekretacjeApteczki(TobjFinanse& AobjFinanse, TkvnForm* AMaster);
