#!/usr/bin/env bash
# Fails when a source includes a header of a layer it may not use (ARCHITECTURE.md lists the
# layers and what each may include). Usage: check-layers.sh [TOP], the checkout by default.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

folders=()
for folder in kit toolbase lexitint trimlet huewave host; do
	[ -d "$folder" ] && folders+=("$folder")
done
find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort | awk '
function layer(path,    name) {
	if (path ~ /^kit\/(support|kernel)\//) return "base"
	if (path ~ /^kit\/interface\/(Point|Rect|GraphicsDefs|InterfaceDefs)\.h$/) return "types"
	if (path ~ /^kit\/storage\//) return "storage"
	if (path ~ /^kit\/app\//) return "app"
	if (path ~ /^kit\/display\//) return "display"
	if (path ~ /^kit\/interface\//) return "interface"
	if (path ~ /^kit\/addon\//) return "addon"
	if (path ~ /^kit\/testing\//) return "testing"
	if (path ~ /^kit\/demo\//) return "kitdemo"
	if (path ~ /^host\/(addons|core|commands|editor|demo)\//) {
		split(path, name, "/")
		return "host-" name[2]
	}
	if (path ~ /^(toolbase|lexitint|trimlet|huewave)\//) {
		split(path, name, "/")
		return name[1]
	}
	return "other"
}
BEGIN {
	public = "base types storage app interface addon"
	kit = "base types storage app display interface"
	allowed["base"] = "base"
	allowed["types"] = "base types"
	allowed["storage"] = "base types storage"
	allowed["app"] = "base types storage app"
	allowed["display"] = "base types storage app display"
	allowed["interface"] = kit
	allowed["addon"] = public
	allowed["testing"] = kit " addon testing"
	allowed["kitdemo"] = kit " addon testing kitdemo"
	allowed["toolbase"] = public " toolbase"
	allowed["lexitint"] = public " lexitint"
	allowed["trimlet"] = public " toolbase trimlet"
	allowed["huewave"] = public " toolbase huewave"
	allowed["host-addons"] = public " toolbase host-addons"
	allowed["host-core"] = allowed["host-addons"] " host-core"
	allowed["host-commands"] = allowed["host-core"] " host-editor host-commands"
	allowed["host-editor"] = allowed["host-core"] " host-editor"
	allowed["host-demo"] = allowed["host-editor"] " testing host-demo"
	failures = 0
}
{ files[++count] = $0; base = $0; sub(/.*\//, "", base); byName[base] = byName[base] " " $0 }
END {
	for (i = 1; i <= count; i++) {
		file = files[i]
		from = layer(file)
		folder = file; sub(/[^\/]*$/, "", folder)
		number = 0
		while ((getline line < file) > 0) {
			number++
			if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
			quoted = line ~ /"/
			target = line
			sub(/^[^<"]*[<"]/, "", target); sub(/[>"].*$/, "", target)
			resolved = ""
			if ((getline probe < ("kit/" target)) >= 0) { close("kit/" target); resolved = "kit/" target }
			else if (!quoted && (getline probe < target) >= 0) { close(target); resolved = target }
			else if (quoted) {
				if ((getline probe < (folder target)) >= 0) { close(folder target); resolved = folder target }
				else {
					n = split(byName[target], candidates, " ")
					if (n == 1) resolved = candidates[1]
					else if (n > 1) {
						printf "%s:%d: \"%s\" names %d headers; include it by its folder\n", file, number, target, n
						failures++
						continue
					}
				}
			}
			if (resolved == "" || resolved == file) continue
			to = layer(resolved)
			if (to == "other") continue
			why = ""
			if (index(" " allowed[from] " ", " " to " ") == 0)
				why = from " may not include " to
			else if (resolved ~ /\/private\// && file !~ /^kit\//)
				why = "a kit private header is for the kit alone"
			if (why != "") {
				printf "%s:%d: includes %s: %s\n", file, number, resolved, why
				failures++
			}
		}
		close(file)
	}
	if (failures > 0) {
		printf "%d include(s) cross a layer the wrong way (see ARCHITECTURE.md)\n", failures
		exit 1
	}
}'
