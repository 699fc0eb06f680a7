// Greets.
program Hello;
uses SysUtils;
var
  i: Integer;
begin
  for i := 1 to 3 do
    if i > 1 then writeln('Hello ', i) else writeln('Hi');
end.
