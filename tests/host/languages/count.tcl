#!/usr/bin/tclsh
# Counts the arguments.
proc count {args} {
	set n 0
	foreach a $args { incr n }
	return $n
}
if {[count a b] != 2} { puts "wrong" } else { puts [count] }
