{ Walks one tag of a table's production index with Free Pascal's TDbf and prints one line per
  row in index order: the physical record number, a blank and the key field's text.
  Usage: mdx_check TABLE.dbf TAG FIELD
  Exit code 0 after the walk; 2 for wrong arguments; 3 when TDbf fails (message on stderr). }
program mdx_check;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, DB, dbf, dbf_common;

type
  TLanguage = class
    procedure Warning(Dbf: TDbf; var Action: TDbfLanguageAction);
  end;

procedure TLanguage.Warning(Dbf: TDbf; var Action: TDbfLanguageAction);
begin
  { A cp1251 table is unknown to TDbf on Linux; without this it opens read-only and ignores
    the table's code page. }
  Action := laForceANSI;
end;

var
  Table: TDbf;
  Language: TLanguage;
  Field: TField;
begin
  if ParamCount <> 3 then
  begin
    WriteLn(StdErr, 'usage: mdx_check TABLE.dbf TAG FIELD');
    Halt(2);
  end;
  Language := TLanguage.Create;
  Table := TDbf.Create(nil);
  try
    try
      Table.FilePathFull := ExtractFilePath(ExpandFileName(ParamStr(1)));
      Table.TableName := ExtractFileName(ParamStr(1));
      Table.ReadOnly := True;
      Table.ShowDeleted := True;
      Table.OnLanguageWarning := @Language.Warning;
      Table.Open;
      if Table.Indexes.Count = 0 then
        raise Exception.Create('no production index opened');
      Table.IndexName := ParamStr(2);
      if not SameText(Table.IndexName, ParamStr(2)) then
        raise Exception.Create('no tag ' + ParamStr(2));
      Field := Table.FieldByName(ParamStr(3));
      Table.First;
      while not Table.EOF do
      begin
        WriteLn(Table.PhysicalRecNo, ' ', Field.AsString);
        Table.Next;
      end;
      Table.Close;
    except
      on E: Exception do
      begin
        WriteLn(StdErr, E.ClassName, ': ', E.Message);
        Halt(3);
      end;
    end;
  finally
    Table.Free;
    Language.Free;
  end;
end.
