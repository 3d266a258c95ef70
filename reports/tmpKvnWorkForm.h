#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPagedPaintDevice;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TKvnAction;
class TKvnBitBtn;
class TKvnDBAction;

// The template of every batch-job window: the derived window puts its options into pnlMain and
// its job into DoExecute (outside a transaction, committing pieces through RunDBExecute) or
// DoDBExecute (inside one transaction for the whole job). The template asks before a run, counts
// the steps in LLicznik, lets the user interrupt, and collects the job's errors and remarks,
// which can be printed or saved as a text file.
//
// The job runs on the main thread: the window stays responsive only while the job shows its
// counter or adds a remark, and an interruption reaches the job through Cancel.
class TkvnWorkForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnWorkForm(QWidget* parent = nullptr);
    ~TkvnWorkForm() override;

    void KvnTestForm() override;

    bool Working() const { return FWorking; }
    void SetWorking(bool value) { FWorking = value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    bool BezKomunikatow() const { return FBezKomunikatow; }
    void SetBezKomunikatow(bool value) { FBezKomunikatow = value; }
    int Licznik() const { return FLicznik; }
    void SetLicznik(int value) { FLicznik = value; }
    int SkokLicznika() const { return FSkokLicznika; }
    void SetSkokLicznika(int value) { FSkokLicznika = value; }
    const QString& TekstLicznika() const { return FTekstLicznika; }
    void SetTekstLicznika(const QString& value) { FTekstLicznika = value; }
    const QString& TekstPytania() const { return FTekstPytania; }
    void SetTekstPytania(const QString& value) { FTekstPytania = value; }
    const QString& TekstPytaniaDrukowania() const { return FTekstPytaniaDrukowania; }
    void SetTekstPytaniaDrukowania(const QString& value) { FTekstPytaniaDrukowania = value; }

    // Counts one step; shows the counter at the first step and at every SkokLicznika-th.
    void PlusLicznik();
    // A non-empty description replaces the counter until the next empty call.
    void WyswietlLicznik(const QString& opis = {});
    // A new line of remarks, or with append the end of the last line (a first line when none).
    void DoUwag(const QString& text, bool append = false);
    // The same prefixed by the time as "19.12.2026 08:30 > ".
    void DoUwag(const QString& text, bool append, const QDateTime& time);
    // The remarks, one entry a line.
    QStringList LinieUwag() const;

    // The remarks printed 50 lines a page (what "Drukuj" sends to the printer).
    void DrukujUwagi(QPagedPaintDevice& device) const;
    // Writes the remarks into the file, asking before an existing file is replaced.
    void ZapiszUwagi(const QString& fileName) const;

    TKvnAction* actKoniec = nullptr;
    TKvnAction* actExecute = nullptr;
    TKvnDBAction* actDBExecute = nullptr;
    TKvnAction* actCancel = nullptr;
    TKvnAction* actCtrlEnabled = nullptr;
    TKvnAction* actDoPilku = nullptr;
    TKvnAction* actDrukuj = nullptr;

    QWidget* pnlMain = nullptr;
    QTabWidget* PCWarunkiUwagi = nullptr;
    QWidget* NUwagi = nullptr;
    QWidget* NSQL1 = nullptr;
    QCheckBox* ZawijanieWierszy = nullptr;
    QPlainTextEdit* Uwagi = nullptr;
    QPlainTextEdit* WarunekSQL = nullptr;
    QPlainTextEdit* OpisWarunekSQL = nullptr;
    QCheckBox* ZawijanieWierszySQL = nullptr;
    QWidget* pnlButtons = nullptr;
    QLabel* LLicznik = nullptr;
    TKvnBitBtn* btnKoniec = nullptr;

protected:
    // The job outside a transaction; empty here.
    virtual void DoExecute() {}
    // Runs DoDBExecute in a transaction of its own through the action list's runner: a piece
    // that fails rolls back alone and its error passes on.
    virtual bool RunDBExecute();
    // The job, or one piece of it, inside a transaction; empty here.
    virtual void DoDBExecute() {}
    // Clears the counter and the remarks.
    virtual void BeforeWork();
    // Shows the last description.
    virtual void AfterWork();

    // A button of the bottom bar, before "Koniec", bound to the action.
    TKvnBitBtn* DodajPrzycisk(TKvnAction* action, const QString& caption);

private:
    void BuildWindow();
    void BuildActions();
    void Uruchom(const std::function<void()>& work);
    void Przetworz();
    void actKoniecExecute();
    void actCancelExecute();
    void actDoPilkuExecute();
    void actDrukujExecute();
    void actDBExecuteInside();
    void UstawZawijanie(QPlainTextEdit& memo, bool wrap);

    bool FWorking = false;
    bool FCancel = false;
    bool FBezKomunikatow = false;
    int FLicznik = 0;
    int FSkokLicznika = 10;
    QString FTekstLicznika;
    QString FTekstPytania;
    QString FTekstPytaniaDrukowania;
    QString FOpis;
    QLayout* m_buttonsLayout = nullptr;
};
