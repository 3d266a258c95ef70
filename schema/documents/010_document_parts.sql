-- The stored parts of documents: the bytes of one file each. All parts of one document share
-- KLUCZ (from this database's GET_UNIQUE_KEY_GEN) and are numbered by LP from 1; ORYGINAL is the
-- owner's key in the main database (a document row, or another owner such as a patient's photo).

CREATE TABLE DOKUMENTY_TECZKI (
  KLUCZ INTEGER NOT NULL,
  LP INTEGER NOT NULL,
  ORYGINAL INTEGER NOT NULL,
  ZAWARTOSC CHAR(1),
  DANE BLOB SUB_TYPE BINARY,
  OPIS VARCHAR(100),
  UTWORZYL INTEGER,
  ZMIENIAL INTEGER,
  UTWORZONO TIMESTAMP,
  ZMIENIANO TIMESTAMP,
  CONSTRAINT PK_DOKUMENTY_TECZKI PRIMARY KEY (KLUCZ, LP)
);

CREATE INDEX DOKUMENTY_TECZKI_ORYGINAL ON DOKUMENTY_TECZKI (ORYGINAL);
