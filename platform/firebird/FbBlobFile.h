#pragma once

#include <QString>
#include <QVariantList>

class FbConnection;
class FbTransaction;

// Copies the blob of the first column of a query's first row straight into a file, segment by
// segment, so that a large stored file never sits whole in memory. The query takes its values
// by position ('?'). Runs in the transaction given, or in a read-only one of its own when that is
// null. False, with no file written, when the query finds no row; a null blob gives an empty
// file. Errors of the database or the file raise.
bool FbBlobToFile(FbConnection& connection, FbTransaction* transaction, const QString& sql,
                  const QVariantList& params, const QString& file);
