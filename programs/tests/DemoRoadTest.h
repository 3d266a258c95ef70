#pragma once

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "programs/tests/BazaDemo.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/tmpKvnForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The program's own menu item of the caption, as the menu runs it.
inline QAction* Polecenie(QWidget& okno, const QString& tytul) {
    for (QAction* a : okno.findChildren<QAction*>())
        if (a->text().remove(u'&') == tytul)
            return a;
    return nullptr;
}

// The button of the caption on a panel of the main window, as the user clicks it.
inline QAbstractButton* Przycisk(QWidget& panel, const QString& tytul) {
    for (QAbstractButton* b : panel.findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == tytul)
            return b;
    return nullptr;
}

// The forms still alive, by class, once the deletions asked for have run: a session's end leaves
// none of its windows behind.
inline QStringList FormyPrzyZyciu() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList formy;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TkvnForm*>(w))
            formy << QString::fromLatin1(w->metaObject()->className());
    return formy;
}

// A program's main window over a fresh demo database made by the tool once for the suite, as
// the manual's road starts it: the program starts on the demo's settings file and a demo user logs in
// through its login dialog.
template <class Okno> class DemoRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo.Utworz(); }

    static void TearDownTestSuite() { demo.folder.reset(); }

    void SetUp() override {
        if (!demo.folder)
            GTEST_SKIP() << "KVN_BINARY_DIR is not set";
        ASSERT_TRUE(demo.created) << demo.output.toStdString();
    }

    void TearDown() override { Zakoncz(); }

    // The program started as AProgram on the demo's settings file with an application object and
    // session of its own, the user logged in; a program started before ends first.
    Okno& Uruchom(const QString& AProgram, const QString& AUzytkownik) {
        return Uruchom(AProgram, AUzytkownik,
                       [](const QStringList& argumenty) { return std::make_unique<Okno>(argumenty); });
    }

    // The same with the window made by the caller: a walk over several programs' windows.
    template <class Utworz>
    Okno& Uruchom(const QString& AProgram, const QString& AUzytkownik, Utworz utworz) {
        Zakoncz();
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
        const QString ustawienia = demo.folder->filePath(QStringLiteral("system.ini"));
        QFile plik(ustawienia);
        EXPECT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(
            (QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=%2\n").arg(demo.base, AUzytkownik) +
             ustawieniaDodatkowe)
                .toUtf8());
        plik.close();
        okno = utworz(QStringList{AProgram, ustawienia});
        okno->Handlers().OnLoginDialog = [AUzytkownik](TKvnLoginData& dane) {
            dane.User = AUzytkownik;
            dane.Password = QStringLiteral("demo");
            return true;
        };
        okno->actLoginExecute();
        EXPECT_TRUE(okno->IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
        return *okno;
    }

    void Zakoncz() {
        if (okno && okno->IsConnected())
            okno->actLogoutExecute();
        okno.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    // The session ended as a person ends it, on the screen with the event loop running between
    // the steps: "Wylogowanie z systemu", then "Koniec pracy", as their menu items run them. The
    // logout refuses nothing, the window closes, and of the forms alive before the session
    // (AFormyPrzed) none is added.
    void WylogowanieIKoniecPracy(const QStringList& AFormyPrzed) {
        ASSERT_TRUE(okno);
        okno->show();
        QTest::qWait(200);
        okno->TestujStany();
        okno->MainForm()->ActionList()->UpdateFormState(true, true);
        const QStringList komunikaty = interakcja.Script().Messages();
        QAction* wylogowanie = Polecenie(*okno, QStringLiteral("Wylogowanie z systemu"));
        ASSERT_TRUE(wylogowanie);
        ASSERT_TRUE(wylogowanie->isEnabled());
        wylogowanie->trigger();
        QTest::qWait(300);
        EXPECT_FALSE(okno->IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
        EXPECT_EQ(interakcja.Script().Messages(), komunikaty) << "the logout refused nothing";
        QAction* koniec = Polecenie(*okno, QStringLiteral("Koniec pracy"));
        ASSERT_TRUE(koniec);
        koniec->trigger();
        QTest::qWait(300);
        EXPECT_FALSE(okno->isVisible());
        Zakoncz();
        EXPECT_EQ(FormyPrzyZyciu(), AFormyPrzed) << "no window of the session outlives it";
    }

    QVariant Wartosc(const QString& sql) { return demo.Wartosc(sql); }

    static inline BazaDemo demo;
    // Sections the settings file carries besides the database and the user.
    QString ustawieniaDodatkowe;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<Okno> okno;
    KvnInteractionScope interakcja;
};
