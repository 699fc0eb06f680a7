# Bash completion for quillet: its subcommands, each one's options and the language names.
# All of them are read from the program itself, so that they follow it.

_quillet_languages()
{
	local program=$1 folder=$2
	if [ -n "$folder" ]; then
		"$program" languages --languages "$folder" 2>/dev/null | cut -f1
	else
		"$program" languages 2>/dev/null | cut -f1
	fi
}

_quillet()
{
	local current=${COMP_WORDS[COMP_CWORD]}
	local previous=${COMP_WORDS[COMP_CWORD - 1]}
	local program=${COMP_WORDS[0]}
	local IFS=$'\n'
	COMPREPLY=()
	if [ "$COMP_CWORD" -eq 1 ]; then
		COMPREPLY=($(compgen -W "$("$program" --help 2>/dev/null |
			sed -n 's/^  \([a-z][a-z]*\)  .*/\1/p')"$'\n'"--help" -- "$current"))
		return 0
	fi
	local subcommand=${COMP_WORDS[1]}
	[ "$subcommand" = help ] && return 0

	# A folder given earlier on the line is where the language names come from.
	local folder= index
	for ((index = 2; index < COMP_CWORD; index++)); do
		if [ "${COMP_WORDS[index]}" = --languages ]; then
			folder=${COMP_WORDS[index + 1]}
		fi
	done

	case $previous in
	--language)
		COMPREPLY=($(compgen -W "$(_quillet_languages "$program" "$folder")" -- "$current"))
		return 0
		;;
	--languages | --tools)
		compopt -o filenames 2>/dev/null
		COMPREPLY=($(compgen -d -- "$current"))
		return 0
		;;
	--format)
		COMPREPLY=($(compgen -W $'ansi\nhtml' -- "$current"))
		return 0
		;;
	--at | --deleted-at | --set-position | --set-shortcut | --start | --end)
		return 0
		;;
	esac

	if [[ $current == -* ]]; then
		COMPREPLY=($(compgen -W "$("$program" "$subcommand" --help 2>/dev/null |
			grep -o -- '--[a-z][a-z-]*' | sort -u)" -- "$current"))
		return 0
	fi

	# colors and settings name a language first; every other operand is a file.
	local operands=0
	for ((index = 2; index < COMP_CWORD; index++)); do
		case ${COMP_WORDS[index]} in
		--languages | --language | --tools | --format | --at | --deleted-at | --set-position | --set-shortcut)
			((index++))
			;;
		-*) ;;
		*) ((operands++)) ;;
		esac
	done
	if [ "$operands" -eq 0 ] && { [ "$subcommand" = colors ] || [ "$subcommand" = settings ]; }; then
		COMPREPLY=($(compgen -W "$(_quillet_languages "$program" "$folder")" -- "$current"))
		return 0
	fi
	compopt -o filenames 2>/dev/null
	COMPREPLY=($(compgen -f -- "$current"))
	return 0
}

complete -F _quillet quillet
