package demo;

import java.util.List;

public class Main {
	// The program's entry.
	public static void main(String[] args) {
		final int count = args.length;
		for (int i = 0; i < count; i++) System.out.println(args[i]);
		if (count == 0) throw new RuntimeException("none");
	}
}
