#pragma once

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>
#include <QString>

// The program as the invoice window's tests run it: SYSDBA in May of the year, with rate "A" of
// 23 % that year.
inline void UstawProgramFaktur(TKvnProgram& program, const TdmDataBase& module, int rok) {
    program.UserId = QStringLiteral("SYSDBA");
    program.UserKey = module.UserKey();
    program.SetProcessedYear(rok);
    program.SetProcessedMonth(5);
    program.Params.WriteAsString(QString::number(rok) + QStringLiteral(":ProcentyVat"), QStringLiteral("A"),
                                 QStringLiteral("23"));
}

// The sales-invoice window open on the document, in May of the year, under register definition
// 101, without the accounting checks.
inline void OtworzOknoFaktur(QPointer<OknoFakturSprzedazy>& okno, int rok, int dokument) {
    OpenForm(okno);
    okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    okno->PobierzWykazDefinicji(rok, QStringLiteral("F"), {});
    okno->SetMiesiac(5);
    okno->SetDefinicjaDokKsiegowego(101);
    okno->SetBiezacyDokument(dokument);
}
