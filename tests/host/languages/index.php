<?php
// Shows a list.
namespace Demo;

function items(array $list): string {
	$out = "";
	foreach ($list as $item) {
		if (is_array($item)) continue;
		$out .= strlen($item) > 0 ? $item : "none";
	}
	return $out;
}
echo items([1, 2]);
