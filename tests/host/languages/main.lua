-- Counts words.
local function count(text)
	local n = 0
	for _ in string.gmatch(text, "%S+") do n = n + 1 end
	return n
end
if count("a b") ~= 2 then error("wrong") else print(true, nil) end
